/*
 * Connects the sign-in commands to their bodies, answering null where a body yields nothing and
 * the state's JSON form where it yields an auth state. Everything is answered on the main thread
 * except the refresh, which runs as a task.
 */
#include "app/command_table.hpp"
#include "commands/session.hpp"
#include "commands/sign_in.hpp"

namespace quorvel::app {

std::vector<CommandSpec> session_commands() {
    return {
        {"auth_login", Runs::MainThread,
         [](Context& context, const CommandArgs&) -> Result<Json> {
             TRY(commands::auth_login(context));
             return Json(nullptr);
         }},
        {"auth_logout", Runs::MainThread,
         [](Context& context, const CommandArgs&) -> Result<Json> {
             TRY(commands::auth_logout(context));
             return Json(nullptr);
         }},
        {"get_auth_state", Runs::MainThread,
         [](Context& context, const CommandArgs&) -> Result<Json> {
             return auth::to_json(TRY(commands::get_auth_state(context)));
         }},
        {"auth_restore_session", Runs::MainThread,
         [](Context& context, const CommandArgs& args) -> Result<Json> {
             // Both tokens are required, and neither key has a length cap. When both are missing,
             // the error names accessToken because it is read first.
             std::string access_token = TRY(args.text("accessToken"));
             std::string id_token = TRY(args.text("idToken"));
             TRY(commands::auth_restore_session(context, access_token, id_token));
             return Json(nullptr);
         }},
        {"auth_try_refresh", Runs::Task,
         [](Context& context, const CommandArgs&) -> Result<Json> {
             // Answers in the same JSON form as get_auth_state, so the page can read both alike.
             return auth::to_json(TRY(commands::auth_try_refresh(context)));
         }},
    };
}

}  // namespace quorvel::app
