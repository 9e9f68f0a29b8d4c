// The user's credit balance, as the cloud API keeps it; nothing is kept here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cloud/api_client.hpp"
#include "util/result.hpp"

namespace quorvel::cloud {

// GET /v1/users/me (with ?email= when given): the member `credit_balance`, a signed 64-bit
// integer, or "missing credit_balance in response".
Result<int64_t> fetch_credit_balance(const ApiClient& client,
                                     const std::optional<std::string>& email);

}  // namespace quorvel::cloud
