// Full analysis results of each type, as the fake cloud answers them by default.
#pragma once

#include <string_view>

#include "util/json.hpp"

namespace quorvel::testing {

// The result of a healthy service for "standard", "deep" or "structural" (anything else reads
// standard): every section that type shows, with confirmed and possible findings.
Json sample_analysis_result(std::string_view type);

}  // namespace quorvel::testing
