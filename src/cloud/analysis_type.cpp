/*
 * Maps a requested analysis name to a type, and a type to its name, credit cost and submission
 * path. Unrecognised input ends up as Standard, so no function here reports an error.
 */
#include "cloud/analysis_type.hpp"

namespace quorvel::cloud {

AnalysisType normalise_analysis_type(const std::optional<std::string>& requested) {
    // An optional without a value compares unequal to any text, so a missing request falls through
    // to Standard.
    if (requested == "deep")
        return AnalysisType::Deep;
    if (requested == "structural")
        return AnalysisType::Structural;
    return AnalysisType::Standard;
}

std::string_view analysis_type_name(AnalysisType type) {
    switch (type) {
        case AnalysisType::Deep:
            return "deep";
        case AnalysisType::Structural:
            return "structural";
        case AnalysisType::Standard:
            break;
    }
    return "standard";
}

int64_t analysis_cost(AnalysisType type) {
    switch (type) {
        case AnalysisType::Deep:
            return 2;
        case AnalysisType::Structural:
            return 3;
        case AnalysisType::Standard:
            break;
    }
    return 1;
}

std::string submission_target(AnalysisType type) {
    if (type == AnalysisType::Standard)
        return "/v1/analysis";
    return "/v1/analysis?type=" + std::string(analysis_type_name(type));
}

}  // namespace quorvel::cloud
