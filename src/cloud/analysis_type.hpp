// The three kinds of paid analysis and what each costs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::cloud {

enum class AnalysisType { Standard, Deep, Structural };

// "deep" and "structural" exactly; anything else, or nothing, is the standard analysis.
AnalysisType normalise_analysis_type(const std::optional<std::string>& requested);

// "standard", "deep" or "structural": the stored type and the fallback's query value.
std::string_view analysis_type_name(AnalysisType type);

// Credits: 1, 2 or 3.
int64_t analysis_cost(AnalysisType type);

// "/v1/analysis", with "?type=deep" or "?type=structural" for the other kinds.
std::string submission_target(AnalysisType type);

}  // namespace quorvel::cloud
