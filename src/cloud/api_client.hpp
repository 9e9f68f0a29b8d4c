// The rules every request to the cloud API follows.
//
// A request goes to the base URL followed by its "/v1/..." path, carries "Authorization: Bearer
// {token}" only when the page gave a token, and "Content-Type: application/json" only with a JSON
// body (written compactly, members in the record's order). Nothing else of our own goes out.
// Every request opens its own connection; nothing is pooled, cached or retried here.
//
// Failures become the texts the page recognises:
//   no answer head (connection, TLS, time limit, a token that is no header value)
//       -> "backend unreachable: {}"
//   status outside 200-299 -> "backend error {status}: {body text}"
//   2xx body that is not the expected JSON -> "error decoding response body"
//   2xx body that could not be read -> the client's description, without prefix
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/timings.hpp"
#include "util/http.hpp"
#include "util/json.hpp"
#include "util/result.hpp"
#include "util/stop_signal.hpp"

namespace quorvel::cloud {

inline constexpr const char* DECODE_FAILURE = "error decoding response body";

enum class Method { Get, Post };

class ApiClient {
public:
    // A raised `stop` ends every request of this client that is under way or still to come.
    ApiClient(std::string base_url, std::optional<std::string> access_token, Timings timings = {},
              const StopSignal* stop = nullptr)
        : m_base_url(std::move(base_url)),
          m_access_token(std::move(access_token)),
          m_timings(timings),
          m_stop(stop) {}

    // Sends one request; `target` is the path (with its query) after the base URL. Fails with the
    // client's description of why no answer head arrived. `limit` covers the whole exchange, or,
    // with a `download_limit`, only the answer's arrival: its body then has that much longer.
    Result<HttpReply> send(Method method, std::string_view target, const Json* body,
                           milliseconds limit,
                           std::optional<milliseconds> download_limit = std::nullopt) const;

    std::string url(std::string_view target) const { return m_base_url + std::string(target); }
    const Timings& timings() const { return m_timings; }
    const StopSignal* stop() const { return m_stop; }
    bool stopped() const { return m_stop && m_stop->stopped(); }

private:
    std::string m_base_url;
    std::optional<std::string> m_access_token;
    Timings m_timings;
    const StopSignal* m_stop;
};

// "backend unreachable: {}" around the client's description.
Error unreachable(const Error& description);

// The body as text: its bytes as UTF-8 with each invalid sequence replaced by U+FFFD; empty when
// it could not be read.
std::string body_text(const HttpReply& reply);

bool is_success(const HttpReply& reply);

// "backend error {status}: {body text}".
Error backend_error(const HttpReply& reply);

// A 2xx body decoded as JSON: the client's description when it could not be read,
// DECODE_FAILURE when it is no JSON.
Result<Json> decode_json_body(const HttpReply& reply);

// A JSON array of the records' JSON forms, in order.
template <typename T>
Json json_array(const std::vector<T>& records) {
    Json array = Json::array();
    for (const auto& record : records)
        array.push_back(to_json(record));
    return array;
}

// The common road: send, "backend unreachable: {}" when that fails, then json_of_success.
Result<Json> request_json(const ApiClient& client, Method method, std::string_view target,
                          const Json* body, milliseconds limit);

}  // namespace quorvel::cloud
