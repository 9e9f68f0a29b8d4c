/*
 * Checks a feedback text, turns the request into JSON and posts it. The check stands apart from
 * the sending: send_feedback posts the body as it is given, so check_feedback_body has to be
 * called before it.
 */
#include "cloud/feedback.hpp"

#include "text/utf8.hpp"
#include "text/white_space.hpp"

namespace quorvel::cloud {

Json to_json(const FeedbackRequest& request) {
    Json json = Json::object();
    json["body"] = request.body;
    json["app_version"] = request.app_version;
    json["os"] = request.os;
    json["manuscript_count"] = request.manuscript_count;
    return json;
}

Result<void> check_feedback_body(std::string_view body) {
    if (text::trim(body).empty())
        return Error("feedback body cannot be empty");
    // The untrimmed text is what counts: 1999 letters and two trailing spaces make 2001 and fail.
    if (text::count_chars(body) > FEEDBACK_MAX_CHARS)
        return Error("feedback body must be 2000 characters or fewer");
    return {};
}

Result<void> send_feedback(const ApiClient& client, const FeedbackRequest& request) {
    Json body = to_json(request);
    auto reply = client.send(Method::Post, "/v1/feedback", &body, client.timings().open_limit);
    if (reply.is_error())
        return unreachable(reply.release_error());
    // Has to come before the general check, because 429 is no 2xx and would otherwise be answered
    // by backend_error.
    if (reply.value().response.status == 429)
        return Error("rate_limited");
    if (!is_success(reply.value()))
        return backend_error(reply.value());
    return {};
}

}  // namespace quorvel::cloud
