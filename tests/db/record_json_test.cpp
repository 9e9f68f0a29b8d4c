#include <gtest/gtest.h>

#include <limits>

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

}  // namespace
}  // namespace quorvel::db
