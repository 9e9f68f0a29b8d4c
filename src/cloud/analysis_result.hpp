// The analysis result as the cloud service returns it, and the column texts it is stored as.
//
// The service's sections are stored whole, as compact JSON texts with their object keys sorted,
// except the overall assessment, which is plain text. Four members are required; a wrongly typed
// member is reported before a missing one, so the first problem the reader meets is the one named.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/json.hpp"
#include "util/result.hpp"

namespace quorvel::cloud {

struct AnalysisBackendResponse {
    Json character_analyses;
    Json timeline_analysis;
    Json plot_thread_analysis;
    std::string overall_assessment;
    bool deep_recommended = false;
    // Optional sections; a null from the service counts as absent.
    std::optional<Json> continuity_errors;
    std::optional<Json> dialogue_analysis;
    std::optional<Json> show_tell_instances;
    std::optional<Json> on_the_nose_dialogue;
    std::optional<Json> pacing_map;
    std::optional<Json> thematic_analysis;
    std::optional<Json> dead_weight_scenes;
    std::optional<Json> pov_breaks;
};

// Reads an object by member name or an array by position (4 to 13 elements).
Result<AnalysisBackendResponse> read_analysis_result(const Json& result);

// The value without blanks, object keys in ascending byte order, numbers that are not 64-bit
// integers in their shortest form.
std::string compact_json_text(const Json& value);

// What the row stores for one result: each stored text under the name of its column, in the
// members' order (an optional section the service left out as none), and the flag. The member
// table of analysis_result.cpp names the columns, so no list of sections is written out twice.
struct AnalysisResultColumns {
    std::vector<std::pair<std::string_view, std::optional<std::string>>> texts;
    bool deep_recommended = false;

    // The text for `column`; none when it is absent or not a column of a result.
    std::optional<std::string> text(std::string_view column) const;
};

AnalysisResultColumns to_columns(const AnalysisBackendResponse& result);

}  // namespace quorvel::cloud
