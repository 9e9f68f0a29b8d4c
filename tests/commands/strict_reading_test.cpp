// Stored values that a record's field does not accept fail the command that reads them, with the
// text naming the stored type, the column's index and its name; no partial answer is given.
#include "commands/library_fixture.hpp"

namespace quorvel::testing {
namespace {

// One manuscript with two scenes, two characters and a cached analysis. The second rows let a case
// spoil only 's2' or 'c2': the first row then reads well, and the command must fail all the same
// instead of returning what it had.
class StrictReading : public LibraryTest {
protected:
    StrictReading() {
        sql(R"sql(
            INSERT INTO manuscripts (id, title, imported_at, user_sub) VALUES
                ('m1', 'Mine', '2025-01-01T00:00:00+00:00', 'alice');
            INSERT INTO scenes (id, manuscript_id, position) VALUES ('s1', 'm1', 0), ('s2', 'm1', 1);
            INSERT INTO characters (id, manuscript_id, canonical_name, total_appearances)
                VALUES ('c1', 'm1', 'Ann', 2), ('c2', 'm1', 'Bo', 1);
            INSERT INTO scene_characters VALUES ('s1', 'c1'), ('s1', 'c2');
            INSERT INTO analysis_cache (id, manuscript_id, version_hash, generated_at)
                VALUES ('a1', 'm1', 'h', 'x');
        )sql");
    }
};

TEST_F(StrictReading, BadStoredValuesFailTheReadingCommand) {
    const char* manuscripts = "{}";
    const char* by_manuscript = R"({"manuscriptId":"m1"})";
    const char* analysis = R"({"manuscriptId":"m1","versionHash":"h"})";
    // The index counts from 0 in the row the command selects, and the name is that result
    // column's, which for analysis_type is the whole COALESCE expression; COALESCE replaces only
    // NULL, so the blob gets through. SQLite keeps text such as 'many' as Text when it does not
    // look like a number. The author case has the right type but bad bytes: c3 opens a two-byte
    // UTF-8 sequence and 28 cannot continue it, hence a conversion error and not a type error.
    struct Case {
        const char* corrupt;  // SQL that stores the bad value
        const char* command;
        const char* args;
        const char* error;
    } cases[] = {
        // DATETIME columns have numeric affinity: a bare number is stored as one.
        {"UPDATE manuscripts SET imported_at = '2025'", "get_manuscripts", manuscripts,
         "Invalid column type Integer at index: 8, name: imported_at"},
        {"UPDATE manuscripts SET title = x'41'", "get_manuscripts", manuscripts,
         "Invalid column type Blob at index: 1, name: title"},
        {"UPDATE manuscripts SET word_count = 'many'", "get_manuscript", R"({"id":"m1"})",
         "Invalid column type Text at index: 5, name: word_count"},
        {"UPDATE manuscripts SET author = CAST(x'c328' AS TEXT)", "get_manuscript",
         R"({"id":"m1"})",
         "Conversion error from type Text at index: 2, invalid utf-8 sequence of 1 bytes from "
         "index 0"},
        {"UPDATE scenes SET location = x'00' WHERE id = 's2'", "get_scenes", by_manuscript,
         "Invalid column type Blob at index: 8, name: location"},
        {"UPDATE scenes SET word_count = 'twelve' WHERE id = 's2'", "get_scenes", by_manuscript,
         "Invalid column type Text at index: 7, name: word_count"},
        {"UPDATE scenes SET chapter_number = 1.5", "get_scenes", by_manuscript,
         "Invalid column type Real at index: 2, name: chapter_number"},
        {"UPDATE characters SET confidence = 'high' WHERE id = 'c2'", "get_characters",
         by_manuscript, "Invalid column type Text at index: 9, name: confidence"},
        {"UPDATE characters SET nlp_verified = 0.5", "get_characters", by_manuscript,
         "Invalid column type Real at index: 10, name: nlp_verified"},
        {"UPDATE characters SET canonical_name = x'41' WHERE id = 'c2'", "get_scene_characters",
         by_manuscript, "Invalid column type Blob at index: 2, name: canonical_name"},
        {"UPDATE analysis_cache SET character_analyses = x'7b7d'", "get_analysis_cache", analysis,
         "Invalid column type Blob at index: 3, name: character_analyses"},
        {"UPDATE analysis_cache SET credits_used = 'one'", "get_analysis_cache", analysis,
         "Invalid column type Text at index: 10, name: credits_used"},
        {"UPDATE analysis_cache SET analysis_type = x'41'", "get_analysis_cache", analysis,
         "Invalid column type Blob at index: 11, name: COALESCE(analysis_type, 'standard')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.corrupt);
        sql("SAVEPOINT corrupt;");
        sql(c.corrupt);
        EXPECT_EQ(fails(c.command, c.args), c.error);
        // ROLLBACK TO undoes the change but leaves the savepoint open; RELEASE closes it. The next
        // case then starts from the fixture's rows and can use the same name.
        sql("ROLLBACK TO corrupt; RELEASE corrupt;");
    }
}

TEST_F(StrictReading, LenientAndConvertedValues) {
    // 9e999 is too large for a double and is stored as infinity, which JSON cannot write, so it
    // comes out as null. An integer in confidence is widened to a real, and 2 in nlp_verified
    // counts as true.
    sql("UPDATE characters SET confidence = 9e999, nlp_verified = 2 WHERE id = 'c1';"
        "UPDATE characters SET confidence = 1, nlp_verified = 0 WHERE id = 'c2';");
    Json characters = ok("get_characters", R"({"manuscriptId":"m1"})");
    EXPECT_EQ(characters[0]["confidence"].dump(), "null");
    EXPECT_EQ(characters[0]["nlp_verified"], true);
    // The dumped text is compared because it tells 1.0 from 1.
    EXPECT_EQ(characters[1]["confidence"].dump(), "1.0");
    EXPECT_EQ(characters[1]["nlp_verified"], false);

    // Unlike nlp_verified, which refuses a real, this column never fails the command here: a
    // nonzero integer is true, while text, a blob or a real reads as false, even 1.5.
    for (auto [stored, expect] :
         {std::pair{"2", true}, {"0", false}, {"'yes'", false}, {"x'01'", false}, {"1.5", false}}) {
        // No savepoint is needed, as each round overwrites the value of the one before.
        sql(std::string("UPDATE analysis_cache SET deep_recommended = ") + stored);
        EXPECT_EQ(ok("get_analysis_cache",
                     R"({"manuscriptId":"m1","versionHash":"h"})")["deep_recommended"],
                  expect)
            << stored;
    }
}

}  // namespace
}  // namespace quorvel::testing
