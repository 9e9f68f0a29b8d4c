// A real import, delete, analysis run or report write in a process of its own, killed at a chosen
// step (import/kill_switch.hpp).
//
//   crash_import <data folder> import <source path> <N>
//   crash_import <data folder> delete <manuscript id> <N>
//   crash_import <data folder> analyse <manuscript id> <N>   (cloud API: $QUORVEL_TEST_API)
//   crash_import <data folder> write <target path> <N>       (the report bytes:
//   $QUORVEL_TEST_BYTES)
//
// With $QUORVEL_TEST_NO_UNNAMED_FILES set, the file system seems to have no unnamed files.
//
// Signs "alice" in over the library in the data folder and runs the command, with the N-th call
// that changes a file never made (N = 0: run to the end). Prints the answer and, on a second
// line, how many such calls the command made; exits 0 when the command succeeded.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "acl/grants.hpp"
#include "import/kill_switch.hpp"
#include "shell/fs_plugin.hpp"
#include "support/fake_shell.hpp"

namespace {

using namespace quorvel;

// plugin:fs|write_file for a path the save dialog answered.
testing::CallOutcome write_report(const std::string& target) {
    acl::AccessControlTables tables = acl::built_in_tables();
    acl::FsScope scope;
    (void)scope.allow_saved_file(target);
    const char* bytes = std::getenv("QUORVEL_TEST_BYTES");
    auto written =
        shell::fs::write_file({tables, {}, scope}, Json{{"path", target}}, bytes ? bytes : "");
    if (written.is_error())
        return {false, Json(written.error())};
    return {true, written.value()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <data folder> import|delete|analyse|write <target> <N>\n",
                     argv[0]);
        return 2;
    }
    std::string mode = argv[2];
    testing::TestCore core(argv[1]);
    core.sign_in("alice");
    if (const char* api = std::getenv("QUORVEL_TEST_API")) {
        core.settings.api_base_url = api;
        core.context->cloud_timings.poll_interval = std::chrono::milliseconds(1);
    }
    if (std::getenv("QUORVEL_TEST_NO_UNNAMED_FILES"))
        testing::refuse({.unnamed_files = true});
    testing::arm_kill_switch(std::stol(argv[4]));
    testing::CallOutcome outcome;
    if (mode == "import")
        outcome = core.call("import_manuscript", Json{{"filePath", argv[3]}});
    else if (mode == "delete")
        outcome = core.call("delete_manuscript", Json{{"id", argv[3]}});
    else if (mode == "analyse")
        outcome = core.call("run_analysis", Json{{"manuscriptId", argv[3]}});
    else
        outcome = write_report(argv[3]);
    long steps = testing::disarm_kill_switch();
    std::printf("%s\n%ld\n", outcome.value.dump().c_str(), steps);
    return outcome.ok ? 0 : 1;
}
