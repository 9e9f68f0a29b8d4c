/*
 * Exercises the lookup and deletion of stored analysis results through their commands. The fixture
 * seeds seven cache rows over two manuscripts before each test body, so a test can change or
 * delete rows freely. Lookups are judged by the answered id or the full JSON. Deletions are judged
 * by reading the table, because the commands answer null whether or not a row went away.
 */
#include "commands/library_fixture.hpp"

namespace quorvel::testing {
namespace {

class AnalysisCacheCommands : public LibraryTest {
protected:
    // The rows differ by just enough to isolate one rule each. 'old-std' and 'new-std' differ in
    // date and deep_recommended, and 'no-hash' is the newest of m1, so it would win a lookup that
    // let a NULL hash through.
    AnalysisCacheCommands() {
        sql(R"sql(
            INSERT INTO manuscripts (id, title, user_sub) VALUES ('m1', 'Mine', 'alice'),
                ('mb', 'Theirs', 'bob');
            INSERT INTO analysis_cache (id, manuscript_id, version_hash, generated_at, analysis_type,
                    credits_used, deep_recommended) VALUES
                ('old-std', 'm1', 'h1', '2025-01-01T00:00:00+00:00', 'standard', 1, 0),
                ('new-std', 'm1', 'h1', '2025-01-02T00:00:00+00:00', 'standard', 1, 2),
                ('deep-h1', 'm1', 'h1', '2025-01-01T12:00:00+00:00', 'deep', 2, 0),
                ('deep-h2', 'm1', 'h2', '2025-03-01T00:00:00+00:00', 'deep', 2, 0),
                ('struct', 'm1', 'h2', '2025-02-01T00:00:00+00:00', 'structural', 3, 0),
                ('no-hash', 'm1', NULL, '2026-01-01T00:00:00+00:00', 'standard', 1, 0),
                ('bob', 'mb', 'h1', '2025-01-01T00:00:00+00:00', 'standard', 1, 0);
        )sql");
    }

    // Turns a JSON null into the text "null" so that a miss fits the same string comparison as an
    // id; no seeded id has that value.
    std::string found(const std::string& args) {
        Json answer = ok("get_analysis_cache", args);
        return answer.is_null() ? "null" : std::string(answer["id"]);
    }

    std::vector<std::string> stored() { return rows("SELECT id FROM analysis_cache ORDER BY id"); }
};

TEST_F(AnalysisCacheCommands, FindsTheNewestMatchingResult) {
    // Without a type the newest row of the hash wins: for h1 that is 2 January over both 1 January
    // rows. A null type means no filter, but an empty one is compared like a name and finds
    // nothing.
    struct Case {
        const char* args;
        const char* id;
    } cases[] = {
        {R"({"manuscriptId":"m1","versionHash":"h1"})", "new-std"},
        {R"({"manuscriptId":"m1","versionHash":"h1","analysisType":null})", "new-std"},
        {R"({"manuscriptId":"m1","versionHash":"h1","analysisType":"deep"})", "deep-h1"},
        {R"({"manuscriptId":"m1","versionHash":"h2"})", "deep-h2"},
        {R"({"manuscriptId":"m1","versionHash":"h2","analysisType":"structural"})", "struct"},
        {R"({"manuscriptId":"m1","versionHash":"h1","analysisType":"Deep"})", "null"},
        {R"({"manuscriptId":"m1","versionHash":"h1","analysisType":""})", "null"},
        {R"({"manuscriptId":"m1","versionHash":"h9"})", "null"},
        {R"({"manuscriptId":"m1","versionHash":""})", "null"},  // a NULL hash never matches
        {R"({"manuscriptId":"mb","versionHash":"h1"})", "null"},
        {R"({"manuscriptId":"unknown","versionHash":"h1"})", "null"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(found(c.args), c.id) << c.args;
}

TEST_F(AnalysisCacheCommands, AnswersTheWholeRecord) {
    sql("UPDATE analysis_cache SET character_analyses = '[{\"name\":\"Ann\"}]', "
        "full_report = 'Fine.', prompt_version = 'v1' WHERE id = 'new-std'");
    // Comparing the dumped text also pins key order and the null columns. The analyses stay JSON
    // inside a string, and the stored deep_recommended of 2 comes out as true.
    EXPECT_EQ(ok("get_analysis_cache", R"({"manuscriptId":"m1","versionHash":"h1"})").dump(),
              R"({"id":"new-std","manuscript_id":"m1","version_hash":"h1",)"
              R"("character_analyses":"[{\"name\":\"Ann\"}]","timeline_analysis":null,)"
              R"("dialogue_analysis":null,"plot_thread_analysis":null,"full_report":"Fine.",)"
              R"("prompt_version":"v1","generated_at":"2025-01-02T00:00:00+00:00",)"
              R"("credits_used":1,"analysis_type":"standard","continuity_errors":null,)"
              R"("deep_recommended":true,"show_tell_instances":null,)"
              R"("on_the_nose_dialogue":null,"pacing_map":null,"thematic_analysis":null,)"
              R"("dead_weight_scenes":null,"pov_breaks":null})");
}

TEST_F(AnalysisCacheCommands, DeletesStayInsideTheManuscriptAndType) {
    ok("delete_analysis_cache_by_type", R"({"manuscriptId":"m1","analysisType":"Deep"})");
    ok("delete_analysis_cache_by_type", R"({"manuscriptId":"mb","analysisType":"standard"})");
    ok("delete_analysis_cache", R"({"manuscriptId":"mb"})");
    ok("delete_analysis_cache", R"({"manuscriptId":"unknown"})");
    // The four calls above miss by letter case, by owner (twice) and by unknown id, so the seven
    // seeded rows remain.
    EXPECT_EQ(stored().size(), 7u);

    EXPECT_EQ(ok("delete_analysis_cache_by_type", R"({"manuscriptId":"m1","analysisType":"deep"})"),
              Json(nullptr));
    // Both deep rows are gone although their hashes differ: deleting by type spans versions.
    EXPECT_EQ(stored(),
              (std::vector<std::string>{"bob", "new-std", "no-hash", "old-std", "struct"}));
    EXPECT_EQ(ok("delete_analysis_cache", R"({"manuscriptId":"m1"})"), Json(nullptr));
    EXPECT_EQ(stored(), std::vector<std::string>{"bob"});
}

}  // namespace
}  // namespace quorvel::testing
