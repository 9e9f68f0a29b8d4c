/*
 * Checks the text before anything else, so a refused one costs neither the database lock nor a
 * request.
 */
#include "commands/submit_feedback.hpp"

#include "cloud/feedback.hpp"
#include "commands/cloud_client.hpp"
#include "db/manuscript_count.hpp"

namespace quorvel::commands {

Result<void> submit_feedback(Context& context, const std::string& body,
                             const std::optional<std::string>& access_token) {
    TRY(cloud::check_feedback_body(body));
    cloud::FeedbackRequest request;
    request.body = body;
    {
        // Failing to get the lock ends the command, whereas a failed count is sent as 0.
        auto db = TRY(context.db.lock());
        auto count = db::count_manuscripts(*db);
        request.manuscript_count = count.is_error() ? 0 : count.value();
    }
    return cloud::send_feedback(cloud_client(context, access_token), request);
}

}  // namespace quorvel::commands
