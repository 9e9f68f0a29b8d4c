/*
 * Parses the input as JSON, reads it as an analysis result, converts that to columns and checks
 * that each column still holds its section's value. Input that is not JSON, or that the reader
 * refuses, ends the run quietly, since refusing is a valid outcome.
 */
#include "cloud/analysis_result.hpp"
#include "fuzz_target.hpp"
#include "util/json.hpp"

namespace quorvel::fuzz {
namespace {

// A stored section must read back as the same value: same numbers to the last bit, same members
// whatever their order.
void check_stored(const Json& section, const std::string& text) {
    std::optional<Json> again = parse_json(text);
    if (!again)
        fail("a stored section is not JSON");
    // Converting to nlohmann::json sorts the members by key, so {"b":1,"a":2} equals
    // {"a":2,"b":1}.
    if (nlohmann::json(*again) != nlohmann::json(section))
        fail("a stored section does not read back to its value");
}

// An absent section must leave its column absent too, not hold an empty text or "null".
void check_stored(const std::optional<Json>& section, const std::optional<std::string>& text) {
    if (section.has_value() != text.has_value())
        fail("an optional section was stored wrongly");
    if (section)
        check_stored(*section, *text);
}

}  // namespace

void analysis_result(std::string_view input) {
    std::optional<Json> answer = parse_json(input);
    if (!answer)
        return;
    // The poll and the fallback read the member "result"; the reader itself takes any value.
    const Json* result = &*answer;
    // Calling find before the is_object test is fine, because nlohmann returns end() for a value
    // that is no object.
    if (auto member = answer->find("result"); answer->is_object() && member != answer->end())
        result = &*member;
    auto read = cloud::read_analysis_result(*result);
    if (read.is_error())
        return;
    const cloud::AnalysisBackendResponse& r = read.value();
    cloud::AnalysisResultColumns c = cloud::to_columns(r);
    check_stored(r.character_analyses, c.text("character_analyses"));
    check_stored(r.timeline_analysis, c.text("timeline_analysis"));
    check_stored(r.plot_thread_analysis, c.text("plot_thread_analysis"));
    check_stored(r.continuity_errors, c.text("continuity_errors"));
    check_stored(r.dialogue_analysis, c.text("dialogue_analysis"));
    check_stored(r.show_tell_instances, c.text("show_tell_instances"));
    check_stored(r.on_the_nose_dialogue, c.text("on_the_nose_dialogue"));
    check_stored(r.pacing_map, c.text("pacing_map"));
    check_stored(r.thematic_analysis, c.text("thematic_analysis"));
    check_stored(r.dead_weight_scenes, c.text("dead_weight_scenes"));
    check_stored(r.pov_breaks, c.text("pov_breaks"));
    // The report is compared as plain text, without a JSON parse: it must be stored without added
    // quotes.
    if (c.text("full_report") != r.overall_assessment)
        fail("the report is not stored as its text");
}

}  // namespace quorvel::fuzz
