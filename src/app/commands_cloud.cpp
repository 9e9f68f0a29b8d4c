// The cloud commands: each runs as a task, reads its arguments in the table's order and answers
// its value as JSON.
#include "app/command_table.hpp"
#include "cloud/feedback.hpp"
#include "commands/credits.hpp"
#include "commands/run_analysis.hpp"
#include "commands/submit_feedback.hpp"
#include "commands/verify_pending_characters.hpp"
#include "db/record_json.hpp"

namespace quorvel::app {

// Builds the specs afresh on each call. In every body TRY returns the first failure at once, so a
// bad argument ends the call before the command itself starts, and the reading order decides which
// error the page sees.
std::vector<CommandSpec> cloud_commands() {
    using namespace commands;
    return {
        {"run_analysis", Runs::Task,
         [](Context& c, const CommandArgs& args) -> Result<Json> {
             auto manuscript_id = TRY(args.text("manuscriptId"));
             // An absent or null token is not an error at this point; it reaches the command as
             // none.
             auto access_token = TRY(args.optional_text("accessToken"));
             auto analysis_type = TRY(args.optional_text("analysisType"));
             return Json(TRY(run_analysis(c, manuscript_id, access_token, analysis_type)));
         }},
        {"verify_pending_characters", Runs::Task,
         [](Context& c, const CommandArgs& args) -> Result<Json> {
             auto manuscript_id = TRY(args.text("manuscriptId"));
             auto access_token = TRY(args.optional_text("accessToken"));
             return Json(TRY(verify_pending_characters(c, manuscript_id, access_token)));
         }},
        {"get_credit_balance", Runs::Task,
         [](Context& c, const CommandArgs& args) -> Result<Json> {
             // Both arguments are optional, so a call with an empty object still reaches
             // get_credit_balance.
             auto access_token = TRY(args.optional_text("accessToken"));
             auto email = TRY(args.optional_text("email"));
             return Json(TRY(get_credit_balance(c, access_token, email)));
         }},
        {"create_checkout_session", Runs::Task,
         [](Context& c, const CommandArgs& args) -> Result<Json> {
             // The token is read before the required package id: with a number as accessToken and
             // no packageId, the error names accessToken.
             auto access_token = TRY(args.optional_text("accessToken"));
             auto package_id = TRY(args.text("packageId"));
             return Json(TRY(create_checkout_session(c, access_token, package_id)));
         }},
        {"submit_feedback", Runs::Task,
         [](Context& c, const CommandArgs& args) -> Result<Json> {
             // The check passed here runs only for a body over the 100,000 character cap, where
             // its refusal replaces the cap's message. A shorter body is returned unchecked by
             // this line.
             auto body = TRY(args.text("body", cloud::check_feedback_body));
             auto access_token = TRY(args.optional_text("accessToken"));
             TRY(submit_feedback(c, body, access_token));
             // The command yields no value, so success is answered as null.
             return Json(nullptr);
         }},
    };
}

}  // namespace quorvel::app
