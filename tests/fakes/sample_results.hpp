// Full analysis results of each type for tests that script the fake cloud's answers.
#pragma once

#include <string_view>

#include "util/json.hpp"

namespace quorvel::testing {

// A small analysis request: two chapters, three scenes, a cast of three.
const Json& sample_analysis_request();

// What the healthy service answers for the sample request, by type ("standard", "deep" or
// "structural"; anything else reads standard): every section that type shows, with confirmed
// and possible findings.
Json sample_analysis_result(std::string_view type);

}  // namespace quorvel::testing
