// The fake cloud's analyses: every section of each type written from the analysis request itself
// (its chapters, scenes, cast and sentences), by fixed rules, so the same request always gives
// the same result and a writer sees their own story in it.
#pragma once

#include <string_view>

#include "util/json.hpp"

namespace quorvel::testing {

// The result for "standard", "deep" or "structural" (anything else reads standard), in the shape
// the service answers: the three core sections, the overall assessment and the deep
// recommendation, plus the sections of the type, each finding list with confirmed and possible
// findings whenever the text gives anything to point at.
Json generate_analysis(const Json& request, std::string_view type);

}  // namespace quorvel::testing
