#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "db/record_fields.hpp"
#include "db/record_json.hpp"

namespace quorvel::db {
namespace {

TEST(RecordJson, ManuscriptWritesEveryMemberInFieldOrder) {
    Manuscript m;
    m.id = "m1";
    m.title = "Quote \" back\\slash\nline é";
    EXPECT_EQ(Json(m).dump(),
              R"({"id":"m1","title":"Quote \" back\\slash\nline é","author":null,"file_path":null,)"
              R"("file_format":null,"word_count":null,"language_code":null,"version_hash":null,)"
              R"("imported_at":null,"last_modified_at":null,"narrative_perspective":null,)"
              R"("narrator_name":null})");
}

TEST(RecordJson, CharacterRealsAndSnippets) {
    Character c;
    c.id = "c1";
    c.manuscript_id = "m1";
    c.canonical_name = "Ann";
    c.total_appearances = -3;
    c.context_snippets = R"(["one","two"])";
    struct Case {
        double confidence;
        const char* written;
    } cases[] = {
        {1.0, "1.0"},
        {0.1, "0.1"},
        {0.7333333333333333, "0.7333333333333333"},
        {1e21, "1e+21"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
    };
    for (const auto& k : cases) {
        c.confidence = k.confidence;
        EXPECT_EQ(Json(c).dump(),
                  std::string(R"({"id":"c1","manuscript_id":"m1","canonical_name":"Ann",)"
                              R"("aliases":null,"archetype":null,"first_scene_id":null,)"
                              R"("last_scene_id":null,"total_appearances":-3,"extracted_at":null,)"
                              R"("confidence":)") +
                      k.written +
                      R"(,"nlp_verified":false,"context_snippets":"[\"one\",\"two\"]"})");
    }
}

TEST(RecordJson, LinksConnectionsScenesAndAnalyses) {
    EXPECT_EQ(Json(SceneCharacter{"s1", "c1", "Ann"}).dump(),
              R"({"scene_id":"s1","character_id":"c1","canonical_name":"Ann"})");
    EXPECT_EQ(Json(std::vector<CharacterConnection>{{"a", "b", 3}}).dump(),
              R"([{"character_id_a":"a","character_id_b":"b","shared_scene_count":3}])");

    Scene s;
    s.id = "s1";
    s.manuscript_id = "m1";
    s.position = 0;
    EXPECT_EQ(Json(s).dump(),
              R"({"id":"s1","manuscript_id":"m1","chapter_number":null,"scene_number":null,)"
              R"("position":0,"title":null,"content_preview":null,"word_count":null,)"
              R"("location":null,"timeline_marker":null,"synopsis":null})");

    AnalysisCache a;
    a.id = "a1";
    a.manuscript_id = "m1";
    a.character_analyses = R"([{"name":"Ann"}])";
    a.credits_used = 2;
    a.deep_recommended = true;
    EXPECT_EQ(Json(a).dump(),
              R"({"id":"a1","manuscript_id":"m1","version_hash":null,)"
              R"("character_analyses":"[{\"name\":\"Ann\"}]","timeline_analysis":null,)"
              R"("dialogue_analysis":null,"plot_thread_analysis":null,"full_report":null,)"
              R"("prompt_version":null,"generated_at":null,"credits_used":2,)"
              R"("analysis_type":"standard","continuity_errors":null,"deep_recommended":true,)"
              R"("show_tell_instances":null,"on_the_nose_dialogue":null,"pacing_map":null,)"
              R"("thematic_analysis":null,"dead_weight_scenes":null,"pov_breaks":null})");
    EXPECT_EQ(json_or_null(std::optional<AnalysisCache>()).dump(), "null");
}

// Values that the two writers could spell differently.
const std::vector<std::string>& tricky_texts() {
    using namespace std::string_literals;
    static const std::vector<std::string> texts = {
        "",
        "plain",
        "Quote \" back\\slash / slash",
        "\b\f\n\r\t",
        "\x01\x1f\x7f nul:\0 end"s,
        "é ß 日本語 🙂 \u2028 \u2029",
        "</script><!--",
        "DEL \x7f ~ alone",
        "\xff bad byte",
        "cut \xc3",
        "\xed\xa0\x80 surrogate",
        "\xf4\x90\x80\x80 past U+10FFFF",
        "\xc0\xaf overlong",
        R"(["a","b"])",
        std::string(3000, 'x') + "\xe2\x82",
    };
    return texts;
}

const std::vector<int64_t> TRICKY_INTEGERS = {
    0,
    1,
    -1,
    42,
    9007199254740993,
    std::numeric_limits<int64_t>::max(),
    std::numeric_limits<int64_t>::min(),
};

const std::vector<double> TRICKY_REALS = {
    0.0,
    -0.0,
    0.5,
    1.0,
    -2.5,
    0.1,
    1e21,
    1e-7,
    123456789.125,
    5e-324,
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
};

// Rows whose every field takes the tricky values in turn, absent ones included.
template <typename Record>
std::vector<Record> tricky_rows() {
    const auto& texts = tricky_texts();
    std::vector<Record> rows(texts.size() * 2);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::size_t n = i;
        for (const auto& field : record_fields<Record>()) {
            ++n;
            std::visit(
                [&](auto member) {
                    auto& value = rows[i].*member;
                    using Value = std::remove_reference_t<decltype(value)>;
                    if constexpr (std::is_same_v<Value, std::string>)
                        value = texts[n % texts.size()];
                    else if constexpr (std::is_same_v<Value, OptText>)
                        value = n % 4 == 0 ? OptText() : texts[n % texts.size()];
                    else if constexpr (std::is_same_v<Value, OptInt>)
                        value = n % 5 == 0 ? OptInt() : TRICKY_INTEGERS[n % TRICKY_INTEGERS.size()];
                    else if constexpr (std::is_same_v<Value, int64_t>)
                        value = TRICKY_INTEGERS[n % TRICKY_INTEGERS.size()];
                    else if constexpr (std::is_same_v<Value, double>)
                        value = TRICKY_REALS[n % TRICKY_REALS.size()];
                    else
                        value = n % 2 == 1;
                },
                field.member);
        }
    }
    return rows;
}

template <typename Record>
void expect_same_bytes_as_the_tree() {
    std::vector<Record> rows = tricky_rows<Record>();
    EXPECT_EQ(records_json_text(rows), json_text(Json(rows)));
    EXPECT_EQ(records_json_text(std::vector<Record>{}), "[]");
    EXPECT_EQ(records_json_text(std::vector<Record>(1)), json_text(Json(std::vector<Record>(1))));
}

TEST(RecordJson, ListsWrittenRowByRowAreTheBytesOfTheTree) {
    expect_same_bytes_as_the_tree<Manuscript>();
    expect_same_bytes_as_the_tree<Scene>();
    expect_same_bytes_as_the_tree<Character>();
    expect_same_bytes_as_the_tree<SceneCharacter>();
    expect_same_bytes_as_the_tree<CharacterConnection>();
    expect_same_bytes_as_the_tree<AnalysisCache>();
}

// A list's text asks for room by all of its rows: one long scene, wherever it stands among
// thousands of short ones, must not size the others (it once asked for gigabytes). Rows of
// escaped text, which grow as they are written, still leave a buffer at most twice the text.
TEST(RecordJson, ListBufferFollowsEveryRow) {
    std::mt19937 random(31);
    const std::string long_text(200'000, 's');
    for (int round = 0; round < 12; ++round) {
        std::size_t count = 2 + random() % 5'000;
        std::vector<Scene> rows(count);
        for (Scene& row : rows) {
            row.id = "scene-" + std::to_string(random());
            row.title = std::string(random() % 80, round % 3 == 0 ? '\x01' : 't');
            if (random() % 2)
                row.synopsis = "A crossing at night.";
        }
        std::size_t at = round % 4 == 0 ? 0 : round % 4 == 1 ? count - 1 : random() % count;
        rows[at].synopsis = long_text;
        SCOPED_TRACE("round " + std::to_string(round) + ": " + std::to_string(count) +
                     " rows, the long one at " + std::to_string(at));
        std::string text = records_json_text(rows);
        EXPECT_LE(text.capacity(), 2 * text.size());
        EXPECT_EQ(text, json_text(Json(rows)));
    }
}

TEST(RecordFields, TextMemberByName) {
    AnalysisCache row;
    row.*MUST(text_member<AnalysisCache>("pacing_map")) = "[]";
    EXPECT_EQ(row.pacing_map, "[]");
    EXPECT_EQ(text_member<AnalysisCache>("credits_used").error(),
              "no optional text field credits_used");
    EXPECT_EQ(text_member<AnalysisCache>("overall_assessment").error(),
              "no optional text field overall_assessment");
}

}  // namespace
}  // namespace quorvel::db
