// The one HTTP client of the program (libcurl). Auth and cloud build their rules on top of it.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "util/result.hpp"
#include "util/stop_signal.hpp"

namespace quorvel {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;
    // The limit of the whole exchange; zero sets none.
    std::chrono::milliseconds timeout{30000};
    // The limit for the answer's head to arrive (connection included); zero leaves it to
    // `timeout`. A body may then take until `timeout` to come in.
    std::chrono::milliseconds answer_timeout{0};
    // A reply longer than this fails instead of filling memory.
    std::size_t max_body_bytes = 64u * 1024u * 1024u;
    // Raised, it ends the exchange within a short beat, as a lost connection would.
    const StopSignal* stop = nullptr;
};

struct HttpResponse {
    long status = 0;
    std::string body;
    HttpHeaders headers;  // names in lower case
};

// An answer whose head arrived. When its body could not be read to the end (the connection broke,
// the time limit ran out, the size cap was passed), `body_error` says why and `body` holds what
// came before.
struct HttpReply {
    HttpResponse response;
    std::optional<std::string> body_error;
};

// Fails only when no answer head arrived (connection, TLS, time limit); the error text is
// libcurl's description. Callers that treat a lost body differently from a lost request use this.
Result<HttpReply> http_exchange(const HttpRequest& request);

// Fails only when no complete HTTP answer arrived (connection, TLS, time limit, size cap); any
// status code is a success here. The error text is libcurl's description.
Result<HttpResponse> http_send(const HttpRequest& request);

// What libcurl makes of an absolute URL, read by the same parser that later connects.
struct UrlTarget {
    std::string scheme;  // lower case
    // The host it connects to: IPv6 in brackets without a zone, IPv4 forms such as 127.1 written
    // out in full, a name as written (letter case kept).
    std::string host;
    std::optional<long> port;      // when the URL gives one
    bool has_credentials = false;  // a user name or password part, even an empty one
};

// Fails with libcurl's description when the text is no URL it would use.
Result<UrlTarget> parse_url_target(std::string_view url);

// Percent-encoding of one value: the RFC 3986 unreserved characters stay, every other byte
// (a blank too) becomes %XX in upper-case hex.
std::string url_encode_component(std::string_view text);

// The WHATWG URL standard's application/x-www-form-urlencoded serialiser for one value: letters,
// digits, "*-._" unchanged, a blank as "+", every other byte as %XX (upper-case hex).
std::string form_urlencode(std::string_view text);

// One path segment: RFC 3986 segment characters (unreserved, sub-delims, ":" and "@") unchanged,
// every other byte as %XX, so the text cannot leave its segment.
std::string encode_path_segment(std::string_view text);

}  // namespace quorvel
