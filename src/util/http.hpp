// The one HTTP client of the program (libcurl). Auth and cloud build their rules on top of it.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "util/result.hpp"

namespace quorvel {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;
    std::chrono::milliseconds timeout{30000};
    // A reply longer than this fails instead of filling memory.
    std::size_t max_body_bytes = 64u * 1024u * 1024u;
};

struct HttpResponse {
    long status = 0;
    std::string body;
    HttpHeaders headers;  // names in lower case
};

// Fails only when no complete HTTP answer arrived (connection, TLS, time limit, size cap); any
// status code is a success here. The error text is libcurl's description.
Result<HttpResponse> http_send(const HttpRequest& request);

// application/x-www-form-urlencoded encoding of one value.
std::string url_encode_component(std::string_view text);

}  // namespace quorvel
