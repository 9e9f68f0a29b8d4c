// A payment page for one credit package. The outcome returns later through the URL scheme.
#pragma once

#include <string>

#include "cloud/api_client.hpp"
#include "util/result.hpp"

namespace quorvel::cloud {

// POST /v1/credits/checkout {"package_id": ...}: the member `approval_url` unchanged and
// unchecked, or "missing approval_url in response".
Result<std::string> request_checkout(const ApiClient& client, const std::string& package_id);

}  // namespace quorvel::cloud
