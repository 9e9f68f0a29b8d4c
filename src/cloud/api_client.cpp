/*
 * Sends one request per call and sorts the outcome into a JSON value or an error text. send fails
 * only when the token is unfit or http_exchange fails; a status outside 2xx or a broken body still
 * comes back as a reply. request_json then applies unreachable, the status check and
 * decode_json_body in that order.
 */
#include "cloud/api_client.hpp"

#include "text/utf8.hpp"

namespace quorvel::cloud {
namespace {

// A header value may not hold control characters other than tab: a line break would end the
// header and let the token write headers of its own.
bool is_header_value(std::string_view value) {
    // The unsigned type matters: as signed values, bytes from 0x80 up would be negative and fail
    // the test against 0x20.
    for (unsigned char c : value) {
        if ((c < 0x20 && c != '\t') || c == 0x7F)
            return false;
    }
    return true;
}

}  // namespace

Result<HttpReply> ApiClient::send(Method method, std::string_view target, const Json* body,
                                  milliseconds limit,
                                  std::optional<milliseconds> download_limit) const {
    HttpRequest request;
    request.method = method == Method::Get ? "GET" : "POST";
    request.url = url(target);
    request.timeout = limit;
    request.stop = m_stop;
    // With a limit of 30 s and a download limit of 60 s, the answer has 30 s to arrive and the
    // whole exchange 90 s.
    if (download_limit) {
        request.answer_timeout = limit;
        request.timeout = limit + *download_limit;
    }
    if (m_access_token) {
        if (!is_header_value(*m_access_token))
            return Error("invalid header value");
        request.headers.emplace_back("Authorization", "Bearer " + *m_access_token);
    }
    if (body) {
        request.headers.emplace_back("Content-Type", "application/json");
        request.body = json_text(*body);
    }
    auto reply = http_exchange(request);
    if (reply.is_error())
        return Error("error sending request for url (" + request.url + ")");
    HttpReply answer = reply.release_value();
    if (answer.body_error)
        answer.body_error =
            "error reading response body for url (" + request.url + "): " + *answer.body_error;
    return answer;
}

Error unreachable(const Error& description) {
    return Error("backend unreachable: " + description.text());
}

std::string body_text(const HttpReply& reply) {
    // backend_error then has nothing after its colon, for example "backend error 500: ".
    if (reply.body_error)
        return {};
    return text::to_utf8_lossy(reply.response.body);
}

bool is_success(const HttpReply& reply) {
    return reply.response.status >= 200 && reply.response.status <= 299;
}

Error backend_error(const HttpReply& reply) {
    return Error("backend error " + std::to_string(reply.response.status) + ": " +
                 body_text(reply));
}

Result<Json> decode_json_body(const HttpReply& reply) {
    if (reply.body_error)
        return Error(*reply.body_error);
    std::optional<Json> value = parse_json(reply.response.body);
    if (!value)
        return Error(DECODE_FAILURE);
    return std::move(*value);
}

namespace {

// The JSON of a 2xx answer, or "backend error {}: {}" for any other status.
Result<Json> json_of_success(const HttpReply& reply) {
    // The status is judged before the body is parsed, so an error page that is no JSON keeps its
    // status and text in the message.
    if (!is_success(reply))
        return backend_error(reply);
    return decode_json_body(reply);
}

}  // namespace

Result<Json> request_json(const ApiClient& client, Method method, std::string_view target,
                          const Json* body, milliseconds limit) {
    auto reply = client.send(method, target, body, limit);
    if (reply.is_error())
        return unreachable(reply.release_error());
    return json_of_success(reply.value());
}

}  // namespace quorvel::cloud
