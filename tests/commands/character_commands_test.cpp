/*
 * Exercises listing, adding, approving, deleting and merging characters, together with the scene
 * listing, on a library shared by two users. The fixture seeds manuscripts, scenes, characters and
 * the links between them; tests then run commands and compare either the JSON answers or the rows
 * left behind. Where a command must change nothing, a snapshot taken beforehand is compared with
 * one taken afterwards. Triggers that refuse a delete force failures in the middle of a command to
 * show that its earlier writes are undone.
 */
#include "commands/library_fixture.hpp"

namespace quorvel::testing {
namespace {

// Keeps the order of the list, so a comparison with the result checks sorting as well as content.
std::vector<std::string> ids(const Json& list, const char* key = "id") {
    std::vector<std::string> out;
    for (const auto& item : list)
        out.push_back(item[key]);
    return out;
}

class SceneAndCharacterCommands : public LibraryTest {
protected:
    // Scenes and characters are inserted out of their listing order, so a listing that merely
    // returned rows as stored would fail. 'c-many' and 'c-few' share three scenes, 'c-hand' stands
    // alone in 's-n', and 'c-none' has a NULL count and no links.
    SceneAndCharacterCommands() {
        sql(R"sql(
            INSERT INTO manuscripts (id, title, user_sub) VALUES ('m1', 'Mine', 'alice'),
                ('m2', 'Also mine', 'alice'), ('mb', 'Theirs', 'bob');
            INSERT INTO scenes (id, manuscript_id, position, title, content) VALUES
                ('s-c', 'm1', 2, 'Third', 'full text three'), ('s-a', 'm1', 0, 'First', 'one'),
                ('s-b', 'm1', 1, 'Second', 'two'), ('s-n', 'm1', NULL, 'Unplaced', 'x'),
                ('s-x', 'm2', 0, 'Other', 'y'), ('sb', 'mb', 0, 'Bob''s', 'z');
            INSERT INTO characters (id, manuscript_id, canonical_name, aliases, total_appearances,
                    confidence, nlp_verified, context_snippets) VALUES
                ('c-few', 'm1', 'Few', NULL, 3, 0.5, 1, NULL),
                ('c-none', 'm1', 'Unknown', NULL, NULL, 0.5, 0, '["a"]'),
                ('c-many', 'm1', 'Many', 'M', 12, 0.9, 0, '["x","y"]'),
                ('c-hand', 'm1', 'Hand', NULL, 0, 1.0, 1, NULL),
                ('c-other', 'm2', 'Elsewhere', NULL, 5, 0.5, 1, NULL),
                ('cb', 'mb', 'Bob', NULL, 1, 0.5, 0, NULL);
            INSERT INTO scene_characters VALUES ('s-c', 'c-many'), ('s-a', 'c-many'),
                ('s-b', 'c-many'), ('s-c', 'c-few'), ('s-a', 'c-few'), ('s-b', 'c-few'),
                ('s-n', 'c-hand'), ('s-x', 'c-other'), ('sb', 'cb');
        )sql");
    }

    // Joins the columns a command may change into one string. quote() writes NULL as a word;
    // without it a single NULL operand would turn the whole SQL concatenation into NULL. 'c-few'
    // starts as 'Few'|NULL|3|1|NULL.
    std::string character(const std::string& id) {
        auto found = rows(
            "SELECT quote(canonical_name) || '|' || quote(aliases) || '|' || "
            "quote(total_appearances) || '|' || nlp_verified || '|' || "
            "quote(context_snippets) FROM characters WHERE id = '" +
            id + "'");
        return found.empty() ? "<gone>" : found[0];
    }

    std::vector<std::string> links(const std::string& character_id) {
        return rows("SELECT scene_id FROM scene_characters WHERE character_id = '" + character_id +
                    "' ORDER BY scene_id");
    }
};

TEST_F(SceneAndCharacterCommands, ListingsFollowTheirOrderAndScope) {
    auto scenes = ok("get_scenes", R"({"manuscriptId":"m1"})");
    // 's-n' has a NULL position, which SQLite sorts before 0 in ascending order.
    EXPECT_EQ(ids(scenes), (std::vector<std::string>{"s-n", "s-a", "s-b", "s-c"}));
    // The scene's full text is absent from the listing, which carries only content_preview.
    EXPECT_EQ(scenes[1].dump(),
              R"({"id":"s-a","manuscript_id":"m1","chapter_number":null,"scene_number":null,)"
              R"("position":0,"title":"First","content_preview":null,"word_count":null,)"
              R"("location":null,"timeline_marker":null,"synopsis":null})");

    auto characters = ok("get_characters", R"({"manuscriptId":"m1"})");
    // Counts run downwards, 12, 3, 0, and the NULL count of 'c-none' comes after the 0.
    EXPECT_EQ(ids(characters), (std::vector<std::string>{"c-many", "c-few", "c-hand", "c-none"}));
    EXPECT_EQ(characters[0].dump(),
              R"({"id":"c-many","manuscript_id":"m1","canonical_name":"Many","aliases":"M",)"
              R"("archetype":null,"first_scene_id":null,"last_scene_id":null,)"
              R"("total_appearances":12,"extracted_at":null,"confidence":0.9,)"
              R"("nlp_verified":false,"context_snippets":"[\"x\",\"y\"]"})");

    auto links = ok("get_scene_characters", R"({"manuscriptId":"m1"})");
    // Here the unplaced 's-n' comes last, unlike in get_scenes. It has a single link, which makes
    // the last element below predictable.
    EXPECT_EQ(ids(links, "scene_id"),
              (std::vector<std::string>{"s-a", "s-a", "s-b", "s-b", "s-c", "s-c", "s-n"}));
    EXPECT_EQ(links.back().dump(),
              R"({"scene_id":"s-n","character_id":"c-hand","canonical_name":"Hand"})");

    // The pair meets in s-a, s-b and s-c, hence 3. It is reported once, with the smaller id first,
    // and 'c-hand' forms no pair because nobody else is in its scene.
    EXPECT_EQ(ok("get_character_connections", R"({"manuscriptId":"m1"})").dump(),
              R"([{"character_id_a":"c-few","character_id_b":"c-many","shared_scene_count":3}])");

    for (const char* command :
         {"get_scenes", "get_characters", "get_scene_characters", "get_character_connections"}) {
        // Another user's manuscript and one that does not exist give the same empty list, so the
        // answer does not reveal which ids are taken.
        for (const char* manuscript : {"mb", "unknown"}) {
            EXPECT_EQ(ok(command, std::string(R"({"manuscriptId":")") + manuscript + "\"}"),
                      Json::array())
                << command << " " << manuscript;
        }
    }
}

TEST_F(SceneAndCharacterCommands, AddCharacterStoresAConfirmedCharacter) {
    // The escapes sit in a raw string, so the JSON parser decodes them. The name loses its
    // no-break space and tab at the ends, while the blank aliases are stored as given.
    Json added =
        ok("add_character", R"({"manuscriptId":"m1","name":"\u00a0 Zoë \t","aliases":"  "})");
    EXPECT_EQ(added["canonical_name"], "Zoë");
    EXPECT_EQ(added["aliases"], "  ");
    EXPECT_EQ(added["total_appearances"], 0);
    // Compared as text because a numeric comparison would accept an integer 1 as well.
    EXPECT_EQ(added["confidence"].dump(), "1.0");
    EXPECT_EQ(added["nlp_verified"], true);
    EXPECT_EQ(std::string(added["id"]).size(), 36u);
    // The answer equals what a listing reads back from the stored row.
    Json listed;
    // If no listed row has the new id, 'listed' stays null and the comparison after the loop
    // fails.
    for (const auto& c : ok("get_characters", R"({"manuscriptId":"m1"})"))
        if (c["id"] == added["id"])
            listed = c;
    EXPECT_EQ(listed.dump(), added.dump());

    auto before = snapshot();
    // 'mb' exists but belongs to another user, and the refusal reads the same as for an unknown
    // manuscript.
    EXPECT_EQ(fails("add_character", R"({"manuscriptId":"mb","name":"Eve"})"),
              "FOREIGN KEY constraint failed");
    EXPECT_EQ(fails("add_character", R"({"manuscriptId":"unknown","name":"Eve"})"),
              "FOREIGN KEY constraint failed");
    // U+3000 is an ideographic space, so the name is empty once trimmed.
    EXPECT_EQ(fails("add_character", R"({"manuscriptId":"m1","name":"\u3000"})"),
              "name cannot be empty");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SceneAndCharacterCommands, DeleteAndApproveStayInScope) {
    auto before = snapshot();
    // A character out of reach is no error: both commands answer null for another user's id and
    // for an unknown one, and the snapshot shows that neither wrote anything.
    for (const char* id : {"cb", "unknown"}) {
        EXPECT_EQ(ok("delete_character", std::string(R"({"characterId":")") + id + "\"}"),
                  Json(nullptr));
        EXPECT_EQ(ok("approve_character", std::string(R"({"characterId":")") + id + "\"}"),
                  Json(nullptr));
    }
    EXPECT_EQ(snapshot(), before);

    ok("approve_character", R"({"characterId":"c-many"})");
    // Approval sets nlp_verified to 1 and clears the snippets; the name, aliases and count stay.
    // 'c-few' was already approved without snippets, so its row does not change.
    EXPECT_EQ(character("c-many"), "'Many'|'M'|12|1|NULL");
    ok("approve_character", R"({"characterId":"c-few"})");
    EXPECT_EQ(character("c-few"), "'Few'|NULL|3|1|NULL");

    ok("delete_character", R"({"characterId":"c-many"})");
    EXPECT_EQ(character("c-many"), "<gone>");
    EXPECT_TRUE(links("c-many").empty());
    // Both characters were linked to the same three scenes, so this shows that the deletion goes
    // by character and not by scene.
    EXPECT_EQ(links("c-few"), (std::vector<std::string>{"s-a", "s-b", "s-c"}));
}

TEST_F(SceneAndCharacterCommands, DeleteCharacterIsOneTransaction) {
    // The trigger refuses the character row itself, whereas deleting links still works, so the
    // command fails partway unless both deletes stand or fall together.
    sql("CREATE TRIGGER refuse BEFORE DELETE ON characters BEGIN SELECT RAISE(ABORT, 'refused'); "
        "END;");
    auto before = snapshot();
    EXPECT_EQ(fails("delete_character", R"({"characterId":"c-many"})"), "refused");
    EXPECT_EQ(snapshot(), before);  // the links came back with the rollback
}

TEST_F(SceneAndCharacterCommands, MergeFoldsTheSourceIntoTheTarget) {
    // Gives each side one scene of its own, s-a for the source and s-n for the target, with s-b
    // and s-c in common.
    sql("DELETE FROM scene_characters WHERE character_id = 'c-few' AND scene_id = 's-a';"
        "INSERT INTO scene_characters VALUES ('s-n', 'c-few');");
    // c-many: s-a, s-b, s-c; c-few (pending target after this): s-b, s-c, s-n.
    sql("UPDATE characters SET nlp_verified = 0, context_snippets = '[\"p\"]' WHERE id = 'c-few'");
    EXPECT_EQ(ok("merge_characters", R"({"sourceId":"c-many","targetId":"c-few"})"), Json(nullptr));
    EXPECT_EQ(character("c-many"), "<gone>");
    EXPECT_TRUE(links("c-many").empty());
    // The target ends with the union of both sets; the shared s-b and s-c appear once each.
    EXPECT_EQ(links("c-few"), (std::vector<std::string>{"s-a", "s-b", "s-c", "s-n"}));
    // Mentions add up; name, aliases, state and snippets stay the target's.
    EXPECT_EQ(character("c-few"), "'Few'|NULL|15|0|'[\"p\"]'");
}

TEST_F(SceneAndCharacterCommands, MergeCountsWithNulls) {
    ok("merge_characters", R"({"sourceId":"c-none","targetId":"c-few"})");
    // A NULL count in the source adds nothing, so 3 stays 3.
    EXPECT_EQ(character("c-few"), "'Few'|NULL|3|1|NULL");
    ok("merge_characters", R"({"sourceId":"c-hand","targetId":"c-few"})");
    EXPECT_EQ(links("c-few"), (std::vector<std::string>{"s-a", "s-b", "s-c", "s-n"}));
    sql("UPDATE characters SET total_appearances = NULL WHERE id = 'c-few'");
    ok("merge_characters", R"({"sourceId":"c-many","targetId":"c-few"})");
    // A NULL count in the target stays NULL even though the source brings 12; unknown plus a
    // number remains unknown.
    EXPECT_EQ(character("c-few"), "'Few'|NULL|NULL|1|NULL");
}

TEST_F(SceneAndCharacterCommands, MergesThatCannotApplyChangeNothing) {
    // With no links to move, a merge of 'c-lone' cannot fail on a link row, so its case shows that
    // the target is checked on its own account.
    sql("INSERT INTO characters (id, manuscript_id, canonical_name) VALUES ('c-lone', 'm1', "
        "'Lone')");
    auto before = snapshot();
    struct Case {
        const char* source;
        const char* target;
        const char* failure;  // null: answers null
    } cases[] = {
        {"c-many", "c-many", nullptr},  // into itself
        {"unknown", "c-few", nullptr},  // no source
        {"cb", "c-few", nullptr},       // another user's source
        {"c-many", "unknown", "FOREIGN KEY constraint failed"},
        {"c-lone", "unknown", "FOREIGN KEY constraint failed"},  // even without links
        {"c-many", "cb", "FOREIGN KEY constraint failed"},       // another user's target
        {"c-many", "c-other", "FOREIGN KEY constraint failed"},  // another manuscript
    };
    for (const auto& c : cases) {
        std::string args =
            std::string(R"({"sourceId":")") + c.source + R"(","targetId":")" + c.target + "\"}";
        if (c.failure)
            EXPECT_EQ(fails("merge_characters", args), c.failure) << args;
        else
            EXPECT_EQ(ok("merge_characters", args), Json(nullptr)) << args;
        // Checked after each case because the cases share one database: a stray write is then
        // reported with the arguments that caused it.
        EXPECT_EQ(snapshot(), before) << args;
    }
}

TEST_F(SceneAndCharacterCommands, AFailedMergeRollsBack) {
    sql("CREATE TRIGGER refuse BEFORE DELETE ON characters BEGIN SELECT RAISE(ABORT, 'refused'); "
        "END;");
    auto before = snapshot();
    // The failure comes when the source row is deleted, so whatever the merge had written to the
    // target by then has to be undone too.
    EXPECT_EQ(fails("merge_characters", R"({"sourceId":"c-many","targetId":"c-few"})"), "refused");
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace quorvel::testing
