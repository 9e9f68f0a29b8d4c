/*
 * Runs every listed command with the same parsed arguments against one long-lived library. The
 * rows are reset per input and the session per command, and background tasks are joined before the
 * next input starts.
 */
#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/command_table.hpp"
#include "fixtures.hpp"
#include "fuzz_target.hpp"
#include "support/fake_shell.hpp"
#include "support/library_rows.hpp"
#include "support/temp_dir.hpp"

namespace quorvel::fuzz {
namespace {

struct Library {
    Library() {
        // Refused at once: no request leaves the machine and none waits.
        core.settings.auth_base_url = "http://127.0.0.1:1";
        core.settings.api_base_url = "http://127.0.0.1:1";
        for (auto group : {app::library_commands, app::session_commands, app::cloud_commands,
                           app::import_commands}) {
            for (const app::CommandSpec& spec : group()) {
                // Sign-in binds the fixed loopback port and waits for a browser that never comes.
                if (spec.name != "auth_login")
                    names.emplace_back(spec.name);
            }
        }
    }

    // The folder is declared before the core, which is built from its path and must be destroyed
    // first.
    testing::TempDir folder;
    testing::TestCore core{folder.path() / "com.quorvel.desktop"};
    std::vector<std::string> names;
};

// Every call gets exactly one answer, and a failure is a text.
void call(testing::TestCore& core, const std::string& name, const Json& args) {
    // The callback shares ownership of both objects, so a second answer that arrives after this
    // function has returned still finds the counter alive.
    auto promise = std::make_shared<std::promise<app::Answer>>();
    auto answers = std::make_shared<std::atomic<int>>(0);
    core.dispatcher->dispatch(name, args, [promise, answers](app::Answer answer) {
        if (answers->fetch_add(1) != 0)
            fail("a call was answered twice");
        promise->set_value(std::move(answer));
    });
    // This blocks until the answer comes, so a command that never answers shows up as a hang.
    app::Answer answer = promise->get_future().get();
    if (!answer.ok && !answer.value.is_string())
        fail("a failure is not a text");
    (void)answer.value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

void dispatch(std::string_view input) {
    static Library library;
    std::optional<Json> args = parse_json(input);
    if (!args)
        return;
    testing::run_sql(*library.core.db, LIBRARY_ROWS);
    library.core.credentials.token.reset();
    for (const std::string& name : library.names) {
        // Signing in again each time keeps one command's effect on the session from reaching the
        // next.
        library.core.sign_in(SIGNED_IN_USER);
        call(library.core, name, *args);
    }
    // Tasks still running could otherwise write into the rows while the next input resets them.
    library.core.shell.join_tasks();
}

}  // namespace quorvel::fuzz
