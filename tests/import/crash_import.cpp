// A real import or delete in a process of its own, killed at a chosen step
// (import/kill_switch.hpp).
//
//   crash_import <data folder> import <source path> <N>
//   crash_import <data folder> delete <manuscript id> <N>
//
// Signs "alice" in over the library in the data folder and runs the command, with the N-th call
// that changes a file never made (N = 0: run to the end). Prints the answer and, on a second
// line, how many such calls the command made; exits 0 when the command succeeded.
#include <cstdio>
#include <string>

#include "import/kill_switch.hpp"
#include "support/fake_shell.hpp"

int main(int argc, char** argv) {
    using namespace quorvel;
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <data folder> import|delete <path or id> <N>\n", argv[0]);
        return 2;
    }
    std::string mode = argv[2];
    testing::TestCore core(argv[1]);
    core.sign_in("alice");
    testing::arm_kill_switch(std::stol(argv[4]));
    testing::CallOutcome outcome = mode == "import"
                                       ? core.call("import_manuscript", Json{{"filePath", argv[3]}})
                                       : core.call("delete_manuscript", Json{{"id", argv[3]}});
    long steps = testing::disarm_kill_switch();
    std::printf("%s\n%ld\n", outcome.value.dump().c_str(), steps);
    return outcome.ok ? 0 : 1;
}
