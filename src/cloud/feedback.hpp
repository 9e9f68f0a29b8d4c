// The feedback form's message to the cloud API.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cloud/api_client.hpp"
#include "util/json_fwd.hpp"
#include "util/result.hpp"

namespace quorvel::cloud {

inline constexpr const char* FEEDBACK_APP_VERSION = "0.1.0";
inline constexpr const char* FEEDBACK_OS = "Linux";
inline constexpr std::size_t FEEDBACK_MAX_CHARS = 2000;

struct FeedbackRequest {
    std::string body;  // exactly as the user wrote it
    std::string app_version = FEEDBACK_APP_VERSION;
    std::string os = FEEDBACK_OS;
    int64_t manuscript_count = 0;
};

Json to_json(const FeedbackRequest& request);

// Not only white space, and at most 2000 characters counted untrimmed.
Result<void> check_feedback_body(std::string_view body);

// POST /v1/feedback; 429 is "rate_limited" whatever else, any 2xx a success (body unread).
Result<void> send_feedback(const ApiClient& client, const FeedbackRequest& request);

}  // namespace quorvel::cloud
