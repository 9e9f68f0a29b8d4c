/*
 * Checks the two steps that turn a JSON answer into texts to keep: read_analysis_result validates
 * the parsed value and gives a result or an error text, and to_columns turns a result into named
 * texts plus one flag. Only a successful read has a value for the second step, so the tests stop
 * at a failed read. Error texts are compared in full, hence a changed phrase or escape breaks a
 * case.
 */
#include <gtest/gtest.h>

#include "cloud/analysis_result.hpp"

namespace quorvel::cloud {
namespace {

// Folds both outcomes into one string so that a table row can expect either. The argument must be
// valid JSON, because parsing comes before the reader and its failure is no part of the result.
std::string read_error(const std::string& json) {
    auto read = read_analysis_result(Json::parse(json));
    return read.is_error() ? read.error() : "ok";
}

// In object form a wrong type is reported ahead of a missing field: with timeline_analysis absent
// and deep_recommended "yes", the type error wins. An object lacking both the first and the last
// required field names the first. The three analyses are not held to a type, so 1 passes, while
// overall_assessment must be a string and deep_recommended a boolean that may be absent but not
// null.
TEST(AnalysisResult, ReaderTexts) {
    // Arrays are read by position, with four elements as the least and thirteen as the most:
    // [1,2,3] fails as too short, and fourteen elements fail with a different text.
    struct Case {
        const char* json;
        const char* expect;
    } cases[] = {
        {R"({"character_analyses":[],"timeline_analysis":{},"plot_thread_analysis":{},"overall_assessment":""})",
         "ok"},
        {R"({"timeline_analysis":{},"plot_thread_analysis":{}})",
         "missing field `character_analyses`"},
        {R"({"character_analyses":1,"plot_thread_analysis":{},"overall_assessment":""})",
         "missing field `timeline_analysis`"},
        {R"({"character_analyses":1,"timeline_analysis":1,"overall_assessment":""})",
         "missing field `plot_thread_analysis`"},
        {R"({"character_analyses":1,"timeline_analysis":1,"plot_thread_analysis":1})",
         "missing field `overall_assessment`"},
        {R"({"character_analyses":1,"plot_thread_analysis":1,"overall_assessment":"","deep_recommended":"yes"})",
         "invalid type: string \"yes\", expected a boolean"},
        {R"({"overall_assessment":5,"deep_recommended":null})",
         "invalid type: null, expected a boolean"},
        {R"({"character_analyses":1,"timeline_analysis":1,"plot_thread_analysis":1,"overall_assessment":5})",
         "invalid type: integer `5`, expected a string"},
        {R"({"character_analyses":1,"timeline_analysis":1,"plot_thread_analysis":1,"overall_assessment":null})",
         "invalid type: null, expected a string"},
        {R"({"character_analyses":1,"timeline_analysis":1,"plot_thread_analysis":1,"overall_assessment":-1.5})",
         "invalid type: floating point `-1.5`, expected a string"},
        {R"({"character_analyses":1,"timeline_analysis":1,"plot_thread_analysis":1,"overall_assessment":[1]})",
         "invalid type: sequence, expected a string"},
        {R"({"character_analyses":1,"timeline_analysis":1,"plot_thread_analysis":1,"overall_assessment":{}})",
         "invalid type: map, expected a string"},
        {R"({"character_analyses":1,"timeline_analysis":1,"plot_thread_analysis":1,"overall_assessment":"x","deep_recommended":1})",
         "invalid type: integer `1`, expected a boolean"},
        {R"([1,2,3,"x"])", "ok"},
        {R"([1,2,3,"x",true,null,null,null,null,null,null,null,null])", "ok"},
        {R"([1,2,3])",
         "invalid length 3, expected struct AnalysisBackendResponse with 13 elements"},
        {R"([])", "invalid length 0, expected struct AnalysisBackendResponse with 13 elements"},
        {R"([1,2,3,"x",false,1,2,3,4,5,6,7,8,9])",
         "invalid length 14, expected fewer elements in array"},
        {R"([1,2,3,4])", "invalid type: integer `4`, expected a string"},
        {R"([1,2,3,"x","no"])", "invalid type: string \"no\", expected a boolean"},
        {R"("a\"b\\c\n")",
         "invalid type: string \"a\\\"b\\\\c\\n\", expected struct AnalysisBackendResponse"},
        // C0 and C1 controls and DEL are escaped; other characters stay as they are.
        {R"("\u0001\u007f\u0085\u009f\u00a0\u00e9")",
         "invalid type: string \"\\u{1}\\u{7f}\\u{85}\\u{9f}\xC2\xA0\xC3\xA9\", expected struct "
         "AnalysisBackendResponse"},
        {R"(null)", "invalid type: null, expected struct AnalysisBackendResponse"},
        {R"(true)", "invalid type: boolean `true`, expected struct AnalysisBackendResponse"},
        {R"(12)", "invalid type: integer `12`, expected struct AnalysisBackendResponse"},
        {R"(0.5)", "invalid type: floating point `0.5`, expected struct AnalysisBackendResponse"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_error(c.json), c.expect) << c.json;
}

TEST(AnalysisResult, ColumnsOfAResult) {
    auto read = read_analysis_result(Json::parse(R"({
        "timeline_analysis": "ab",
        "character_analyses": null,
        "plot_thread_analysis": {"b": 1, "a": [2.5, -3, 18446744073709551615], "c": "\u00e9\n"},
        "overall_assessment": "ab \"quoted\"",
        "deep_recommended": true,
        "continuity_errors": null,
        "pov_breaks": {"z": {}, "A": []},
        "unknown_member": 5
    })"));
    ASSERT_FALSE(read.is_error()) << read.error();
    AnalysisResultColumns columns = to_columns(read.value());
    // A null in a required analysis is kept as the text null, whereas a null in an optional one,
    // such as continuity_errors, counts as absent.
    EXPECT_EQ(columns.text("character_analyses"), "null");
    EXPECT_EQ(columns.text("timeline_analysis"), "\"ab\"");
    // Object keys come out sorted, a before b, whatever their order in the input. The largest
    // unsigned 64-bit number, 18446744073709551615, must survive unchanged, and é is written as
    // its two UTF-8 bytes while the newline stays escaped.
    EXPECT_EQ(columns.text("plot_thread_analysis"),
              "{\"a\":[2.5,-3,18446744073709551615],\"b\":1,\"c\":\"\xC3\xA9\\n\"}");
    // The assessment is stored as plain text, without the outer quotes and escapes that
    // timeline_analysis, a JSON string too, keeps.
    EXPECT_EQ(columns.text("full_report"), "ab \"quoted\"");
    EXPECT_TRUE(columns.deep_recommended);
    EXPECT_EQ(columns.text("continuity_errors"), std::nullopt);
    EXPECT_EQ(columns.text("pov_breaks"), R"({"A":[],"z":{}})");
    EXPECT_EQ(columns.text("dialogue_analysis"), std::nullopt);
    EXPECT_EQ(columns.text("pacing_map"), std::nullopt);

    auto minimal = read_analysis_result(Json::parse(R"([[], {}, {}, ""])"));
    ASSERT_FALSE(minimal.is_error());
    AnalysisResultColumns four = to_columns(minimal.value());
    EXPECT_FALSE(four.deep_recommended);
    // An empty assessment is a present, empty text, not an absent one.
    EXPECT_EQ(four.text("full_report"), "");
    EXPECT_EQ(four.text("character_analyses"), "[]");
    EXPECT_EQ(four.text("thematic_analysis"), std::nullopt);

    // One text per column the row keeps, in the members' order, the flag apart.
    std::vector<std::string_view> names;
    // The thirteen members give twelve names, and overall_assessment appears among them as
    // full_report.
    for (const auto& [column, text] : four.texts)
        names.push_back(column);
    EXPECT_EQ(names, (std::vector<std::string_view>{
                         "character_analyses", "timeline_analysis", "plot_thread_analysis",
                         "full_report", "continuity_errors", "dialogue_analysis",
                         "show_tell_instances", "on_the_nose_dialogue", "pacing_map",
                         "thematic_analysis", "dead_weight_scenes", "pov_breaks"}));
}

}  // namespace
}  // namespace quorvel::cloud
