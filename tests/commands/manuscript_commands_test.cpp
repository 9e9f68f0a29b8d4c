/*
 * Runs the library commands through the dispatcher with JSON arguments and checks their answers,
 * their error texts, the stored rows and the files on disk. One list of calls drives the sweeps
 * over what the commands have in common: the thread they run on, the use of indexes, the sign-in
 * check and the failure of a poisoned lock. The remaining tests build on two fixtures. One starts
 * with a manuscript that has no owner and is claimed when the signed-in user lists the library.
 * The other seeds owned manuscripts with their child rows and a folder for the file copies, so
 * that a delete can be followed through tables and folder alike.
 */
#include <fstream>

#include "commands/library_fixture.hpp"

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;

// Every library command with arguments that would otherwise succeed.
const std::pair<const char*, const char*> ALL_LIBRARY_CALLS[] = {
    {"get_manuscripts", "{}"},
    {"get_manuscript", R"({"id":"m1"})"},
    {"update_manuscript", R"({"manuscriptId":"m1","title":"T"})"},
    {"set_narrator", R"({"manuscriptId":"m1","narratorName":"Ann"})"},
    {"delete_manuscript", R"({"id":"m1"})"},
    {"get_scenes", R"({"manuscriptId":"m1"})"},
    {"get_characters", R"({"manuscriptId":"m1"})"},
    {"get_scene_characters", R"({"manuscriptId":"m1"})"},
    {"get_character_connections", R"({"manuscriptId":"m1"})"},
    {"add_character", R"({"manuscriptId":"m1","name":"Bo"})"},
    {"delete_character", R"({"characterId":"c1"})"},
    {"approve_character", R"({"characterId":"c1"})"},
    {"merge_characters", R"({"sourceId":"c1","targetId":"c2"})"},
    {"get_analysis_cache", R"({"manuscriptId":"m1","versionHash":"h"})"},
    {"delete_analysis_cache", R"({"manuscriptId":"m1"})"},
    {"delete_analysis_cache_by_type", R"({"manuscriptId":"m1","analysisType":"standard"})"},
};

TEST(LibraryCommandTable, HoldsTheSixteenCommandsOnTheMainThread) {
    app::CommandTable table(app::library_commands());
    // Equal sizes, together with the lookups below, tie the table to the list: a command added to
    // one but not the other fails here. Adding it to the list also brings it into the sweeps
    // below, which loop over the same list.
    EXPECT_EQ(table.size(), std::size(ALL_LIBRARY_CALLS));
    for (auto [command, args] : ALL_LIBRARY_CALLS) {
        const app::CommandSpec* spec = table.find(command);
        // Ends the test when the name is missing, because the next line dereferences the pointer.
        ASSERT_NE(spec, nullptr) << command;
        EXPECT_EQ(spec->runs, app::Runs::MainThread) << command;
    }
}

// Every statement a library command runs, the foreign-key checks of the deletes included, finds
// its rows through an index: in a library of thousands of manuscripts a scan of a whole table
// keeps the window waiting for a quarter of a second or more.
TEST(LibraryCommandTable, NoCommandScansATable) {
    // Each call gets its own folder and database, since the deletes and the merge in the list
    // remove rows that later calls depend on.
    for (auto [command, args] : ALL_LIBRARY_CALLS) {
        TempDir dir;
        TestCore core(dir.path() / "com.quorvel.desktop");
        core.sign_in("alice");
        run_sql(*core.db, R"sql(
            INSERT INTO manuscripts (id, title, imported_at, user_sub) VALUES ('m1', 'Mine', '2025-01-01T10:00:00+00:00', 'alice');
            INSERT INTO scenes (id, manuscript_id, position) VALUES ('s1', 'm1', 0), ('s2', 'm1', 1);
            INSERT INTO characters (id, manuscript_id, canonical_name, first_scene_id, last_scene_id, total_appearances)
                VALUES ('c1', 'm1', 'Ann', 's1', 's2', 3), ('c2', 'm1', 'Bo', 's1', 's1', 1);
            INSERT INTO scene_characters VALUES ('s1', 'c1'), ('s2', 'c1'), ('s1', 'c2');
            INSERT INTO analysis_cache (id, manuscript_id, version_hash) VALUES ('a1', 'm1', 'h');
        )sql");
        std::vector<std::string> scanning;
        // The lock is held just for this statement. The commands lock the database themselves, so
        // keeping it here would stand in the way of the call below.
        sqlite3* handle = MUST(core.db->lock())->handle();
        // The profile event fires when a statement finishes, so its counters then cover the
        // finished run. SQLite takes a plain function pointer, which rules out a capturing lambda;
        // the vector therefore travels as the context pointer.
        sqlite3_trace_v2(
            handle, SQLITE_TRACE_PROFILE,
            [](unsigned, void* context, void* statement, void*) {
                auto* finished = static_cast<sqlite3_stmt*>(statement);
                // The counter holds the forward steps made in full table scans. The last argument,
                // 0, reads it without resetting it. The SQL text is recorded so that a failure
                // shows which statement scanned.
                if (sqlite3_stmt_status(finished, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0) > 0)
                    static_cast<std::vector<std::string>*>(context)->push_back(
                        sqlite3_sql(finished));
                return 0;
            },
            &scanning);
        CallOutcome outcome = core.call(command, Json::parse(args));
        // The callback must be gone before the vector is. Locals are destroyed in reverse order,
        // so the vector dies before the core, and a statement finishing while the core shuts down
        // would otherwise write into a dead vector.
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        // A call that failed early might have run few statements or none, and its empty list would
        // then prove nothing.
        EXPECT_TRUE(outcome.ok) << command << ": " << outcome.value.dump();
        EXPECT_EQ(scanning, std::vector<std::string>()) << command;
    }
}

// Starts each test with one manuscript without an owner, two characters and one analysis. The base
// class has already signed alice in, but m1 becomes hers only when a test lists the manuscripts,
// so tests about her own manuscript make that call first.
class ManuscriptCommands : public LibraryTest {
protected:
    ManuscriptCommands() {
        sql(R"sql(
            INSERT INTO manuscripts (id, title, imported_at, user_sub) VALUES ('m1', 'Mine', '2025-01-01T10:00:00+00:00', '');
            INSERT INTO characters (id, manuscript_id, canonical_name) VALUES ('c1', 'm1', 'Ann'), ('c2', 'm1', 'Bo');
            INSERT INTO analysis_cache (id, manuscript_id, version_hash) VALUES ('a1', 'm1', 'h');
        )sql");
    }
};

TEST_F(ManuscriptCommands, NobodySignedInTouchesNothing) {
    auto before = snapshot();
    // The loop runs over C strings, which cannot express a missing value, so the marker "<absent>"
    // is turned into nullopt below. The other entry is stored as it stands.
    for (const char* nobody : {"<absent>", ""}) {
        {
            // The inner block ends the lock on the sign-in state before the commands run, because
            // they lock the same state to find the user.
            auto state = MUST(core.auth.lock());
            state->user_sub = std::string(nobody) == "<absent>"
                                  ? std::nullopt
                                  : std::optional<std::string>(nobody);
        }
        for (auto [command, args] : ALL_LIBRARY_CALLS)
            EXPECT_EQ(fails(command, args), "Not authenticated") << command;
        // The name check comes before the sign-in check.
        EXPECT_EQ(fails("add_character", R"({"manuscriptId":"m1","name":" \t "})"),
                  "name cannot be empty");
    }
    EXPECT_EQ(snapshot(), before);  // not even the unowned row was claimed
}

// Alice is signed in and the arguments are valid, so the database lock is the one thing left to
// fail. The poisoned database can no longer be locked, which is why no snapshot is compared here.
TEST_F(ManuscriptCommands, PoisonedLocksFailEveryCommand) {
    poison(*core.db);
    for (auto [command, args] : ALL_LIBRARY_CALLS)
        EXPECT_EQ(fails(command, args), "poisoned lock: another task failed inside") << command;
}

// Only the sign-in state is poisoned, so the database can still be read for the comparison. A
// listing that got as far as the database would have claimed m1 for alice and changed the
// snapshot.
TEST_F(ManuscriptCommands, PoisonedSignInStateFailsBeforeTheDatabase) {
    poison(core.auth);
    auto before = snapshot();
    EXPECT_EQ(fails("get_manuscripts"), "poisoned lock: another task failed inside");
    EXPECT_EQ(snapshot(), before);
}

// Where several arguments are wrong, the error names the first in the command's own order. For
// example, get_analysis_cache with no manuscriptId and an analysisType of 5 reports manuscriptId.
// Keys and command names must match exactly: Get_Scenes is not get_scenes.
TEST_F(ManuscriptCommands, ArgumentsAreReadStrictlyAndInOrder) {
    auto before = snapshot();
    struct Case {
        const char* command;
        const char* args;
        const char* error;
    } cases[] = {
        {"get_scenes", "{}",
         "invalid args `manuscriptId` for command `get_scenes`: command get_scenes missing "
         "required key manuscriptId"},
        {"update_manuscript", R"({"manuscriptId":"m1","title":null})",
         "invalid args `title` for command `update_manuscript`: invalid type: null, expected a "
         "string"},
        {"update_manuscript", R"({"manuscriptId":"m1","title":"x","author":3})",
         "invalid args `author` for command `update_manuscript`: invalid type: integer `3`, "
         "expected a string"},
        {"merge_characters", R"({"sourceId":1})",
         "invalid args `sourceId` for command `merge_characters`: invalid type: integer `1`, "
         "expected a string"},
        {"get_analysis_cache", R"({"versionHash":"h","analysisType":5})",
         "invalid args `manuscriptId` for command `get_analysis_cache`: command "
         "get_analysis_cache missing required key manuscriptId"},
        {"get_analysis_cache", R"({"manuscriptId":"m1","versionHash":"h","analysisType":false})",
         "invalid args `analysisType` for command `get_analysis_cache`: invalid type: boolean "
         "`false`, expected a string"},
        {"delete_analysis_cache_by_type", R"({"manuscriptId":"m1","analysisType":null})",
         "invalid args `analysisType` for command `delete_analysis_cache_by_type`: invalid type: "
         "null, expected a string"},
        {"add_character", R"({"manuscriptId":"m1","name":"Cy","aliases":["x"]})",
         "invalid args `aliases` for command `add_character`: invalid type: sequence, expected a "
         "string"},
        {"Get_Scenes", R"({"manuscriptId":"m1"})", "Command Get_Scenes not found"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fails(c.command, c.args), c.error) << c.command << " " << c.args;
    // One of the cases carries a valid title next to a bad author, so this also shows that no part
    // of a call is applied before its arguments have all been read.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ManuscriptCommands, ListingClaimsUnownedRowsForTheFirstUserOnly) {
    sql(R"sql(
        INSERT INTO manuscripts (id, title, imported_at, user_sub) VALUES
            ('m2', 'Later', '2025-01-01T10:00:01+00:00', 'alice'),
            ('m3', 'Undated', NULL, 'alice'),
            ('m4', 'Theirs', '2025-06-01T00:00:00+00:00', 'bob');
    )sql");
    auto ids = [](const Json& list) {
        std::vector<std::string> out;
        for (const auto& m : list)
            out.push_back(m["id"]);
        return out;
    };
    // The listing claims m1 and then sorts by import time, newest first: m2 at 10:00:01, m1 at
    // 10:00:00, and m3 last because it has no date. When bob lists next, m1 already belongs to
    // alice, so he gets only m4.
    EXPECT_EQ(ids(ok("get_manuscripts")), (std::vector<std::string>{"m2", "m1", "m3"}));
    core.sign_in("bob");
    EXPECT_EQ(ids(ok("get_manuscripts")), (std::vector<std::string>{"m4"}));
    // Another user's manuscript gives the same null as an unknown id, so the answer does not
    // reveal that the row exists.
    EXPECT_EQ(ok("get_manuscript", R"({"id":"m1"})"), Json(nullptr));
    core.sign_in("alice");
    EXPECT_EQ(ok("get_manuscript", R"({"id":"m4"})"), Json(nullptr));
    EXPECT_EQ(ok("get_manuscript", R"({"id":"nope"})"), Json(nullptr));
    // The unknown key "extra" is ignored. Comparing the dumped text also fixes the order of the
    // keys and requires fields without a value to appear as null. The owner is not part of the
    // answer.
    EXPECT_EQ(ok("get_manuscript", R"({"id":"m2","extra":1})").dump(),
              R"({"id":"m2","title":"Later","author":null,"file_path":null,"file_format":null,)"
              R"("word_count":null,"language_code":null,"version_hash":null,)"
              R"("imported_at":"2025-01-01T10:00:01+00:00","last_modified_at":null,)"
              R"("narrative_perspective":null,"narrator_name":null})");
}

TEST_F(ManuscriptCommands, AFailedClaimDoesNotStopTheListing) {
    // The trigger refuses updates but not inserts, so it blocks the claim of m1. The command still
    // answers with m2, which was alice's from the start, while m1 stays unowned and off the list.
    sql("INSERT INTO manuscripts (id, title, user_sub) VALUES ('m2', 'Own', 'alice');"
        "CREATE TRIGGER refuse BEFORE UPDATE ON manuscripts BEGIN SELECT RAISE(ABORT, 'refused'); "
        "END;");
    Json listed = ok("get_manuscripts");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["id"], "m2");
    EXPECT_EQ(rows("SELECT quote(user_sub) FROM manuscripts WHERE id = 'm1'"),
              std::vector<std::string>{"''"});
}

TEST_F(ManuscriptCommands, UpdateTrimsTitleAndAuthorAndStaysInScope) {
    ok("get_manuscripts");  // alice owns m1 now
    sql("INSERT INTO manuscripts (id, title, author, user_sub) VALUES ('m9', 'Theirs', 'B', "
        "'bob')");
    // quote() keeps NULL, an empty string and text apart in the result. It also turns NULL into
    // the word NULL, without which a single missing column would make the whole joined string
    // NULL.
    auto stored = [&](const char* id) {
        return rows(std::string("SELECT quote(title) || '|' || quote(author) || '|' || "
                                "quote(last_modified_at) FROM manuscripts WHERE id = '") +
                    id + "'")[0];
    };
    // The cases run in order on the same row. The first stores the author Me, so the NULL after
    // the second shows that leaving the author out clears it, just as null does. A blank author
    // becomes an empty string instead. U+3000, a wide space, is trimmed too, so trimming goes
    // beyond ASCII. The modification time stays NULL throughout.
    struct Case {
        const char* args;
        const char* stored;
    } cases[] = {
        {R"({"manuscriptId":"m1","title":"  Sea\u3000","author":"\tMe \n"})", "'Sea'|'Me'|NULL"},
        {R"({"manuscriptId":"m1","title":"   "})", "''|NULL|NULL"},
        {R"({"manuscriptId":"m1","title":"A","author":null})", "'A'|NULL|NULL"},
        {R"({"manuscriptId":"m1","title":"A","author":"  "})", "'A'|''|NULL"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ok("update_manuscript", c.args), Json(nullptr));
        EXPECT_EQ(stored("m1"), c.stored) << c.args;
    }
    // An update that matches no row of the user still answers null, so the caller cannot tell it
    // from one that took effect.
    EXPECT_EQ(ok("update_manuscript", R"({"manuscriptId":"m9","title":"Taken"})"), Json(nullptr));
    EXPECT_EQ(stored("m9"), "'Theirs'|'B'|NULL");
}

TEST_F(ManuscriptCommands, NarratorIsStoredAsGivenOrCleared) {
    ok("get_manuscripts");
    sql("INSERT INTO manuscripts (id, title, user_sub) VALUES ('m9', 'Theirs', 'bob')");
    auto narrator = [&](const char* id) {
        return rows(std::string("SELECT quote(narrator_name) FROM manuscripts WHERE id = '") + id +
                    "'")[0];
    };
    // Unlike title and author, the narrator's name is not trimmed: the leading space is kept.
    ok("set_narrator", R"({"manuscriptId":"m1","narratorName":" Ann"})");
    EXPECT_EQ(narrator("m1"), "' Ann'");
    ok("set_narrator", R"({"manuscriptId":"m1","narratorName":null})");
    EXPECT_EQ(narrator("m1"), "NULL");
    ok("set_narrator", R"({"manuscriptId":"m1","narratorName":""})");
    EXPECT_EQ(narrator("m1"), "''");
    // The row holds an empty string at this point, so the NULL that follows proves that a missing
    // key clears the name rather than leaving it alone.
    ok("set_narrator", R"({"manuscriptId":"m1"})");
    EXPECT_EQ(narrator("m1"), "NULL");
    ok("set_narrator", R"({"manuscriptId":"m9","narratorName":"Ann"})");
    EXPECT_EQ(narrator("m9"), "NULL");
}

// Gives alice two manuscripts and bob one, all seeded alike, so a delete that reaches too far
// shows up in a neighbour. Seeding writes rows only; tests that need a file copy create it and
// then record its path with set_copy.
class DeleteManuscript : public LibraryTest {
protected:
    DeleteManuscript() {
        copies = core.data_dir / "manuscripts";
        fs::create_directories(copies);
        seed("m1", "alice");
        seed("m2", "alice");
        seed("m3", "bob");
    }

    // A manuscript with two scenes, two characters (one naming both scenes), links and analyses.
    void seed(const std::string& id, const std::string& user) {
        // Child ids start with the manuscript id, such as m1s1 and m1c1, and rows_of relies on
        // that. Parents are inserted before the rows that refer to them, to satisfy the foreign
        // keys.
        sql("INSERT INTO manuscripts (id, title, user_sub) VALUES ('" + id + "', 'T', '" + user +
            "');"
            "INSERT INTO scenes (id, manuscript_id, position) VALUES ('" +
            id + "s1', '" + id + "', 0), ('" + id + "s2', '" + id +
            "', 1);"
            "INSERT INTO characters (id, manuscript_id, canonical_name, first_scene_id, "
            "last_scene_id) VALUES ('" +
            id + "c1', '" + id + "', 'Ann', '" + id + "s1', '" + id + "s2'), ('" + id + "c2', '" +
            id +
            "', 'Bo', NULL, NULL);"
            "INSERT INTO scene_characters VALUES ('" +
            id + "s1', '" + id + "c1'), ('" + id + "s2', '" + id + "c1'), ('" + id + "s2', '" + id +
            "c2');"
            "INSERT INTO analysis_cache (id, manuscript_id) VALUES ('" +
            id + "a1', '" + id + "'), ('" + id + "a2', '" + id + "');");
    }

    void set_copy(const std::string& id, const std::string& path, const std::string& format) {
        sql("UPDATE manuscripts SET file_path = '" + path + "', file_format = '" + format +
            "' WHERE id = '" + id + "'");
    }

    // Each row is tagged with a letter for its table. Links have no manuscript column and are
    // found by the prefix of their scene id, so no seeded id may begin with another: m10 would
    // also match m1.
    std::vector<std::string> rows_of(const std::string& id) {
        return rows(
            "SELECT 'm:' || id FROM manuscripts WHERE id = '" + id +
            "' UNION ALL "
            "SELECT 's:' || id FROM scenes WHERE manuscript_id = '" +
            id +
            "' UNION ALL "
            "SELECT 'c:' || id FROM characters WHERE manuscript_id = '" +
            id +
            "' UNION ALL "
            "SELECT 'l:' || scene_id || character_id FROM scene_characters WHERE scene_id LIKE '" +
            id + "%' UNION ALL SELECT 'a:' || id FROM analysis_cache WHERE manuscript_id = '" + id +
            "'");
    }

    // The parent folder must already exist, since opening the stream does not create it. The
    // temporary stream closes at the end of the statement, so the content is written out before a
    // command runs.
    static void write(const fs::path& path, const std::string& content = "x") {
        std::ofstream(path) << content;
    }

    fs::path copies;
};

TEST_F(DeleteManuscript, RemovesEveryRowOfTheManuscriptAndItsWordCopy) {
    write(copies / "m1.docx");
    set_copy("m1", (copies / "m1.docx").string(), "docx");
    write(copies / "m2.docx");
    set_copy("m2", (copies / "m2.docx").string(), "docx");
    auto others = rows_of("m2");
    // One manuscript, two scenes, two characters, three links and two analyses make ten. Without
    // this check, the later comparison could pass on two empty lists.
    EXPECT_EQ(others.size(), 10u);
    EXPECT_EQ(ok("delete_manuscript", R"({"id":"m1"})"), Json(nullptr));
    EXPECT_TRUE(rows_of("m1").empty());
    EXPECT_FALSE(fs::exists(copies / "m1.docx"));
    EXPECT_EQ(rows_of("m2"), others);
    EXPECT_TRUE(fs::exists(copies / "m2.docx"));
}

TEST_F(DeleteManuscript, RemovesAScrivenerFolderWithoutFollowingLinksInside) {
    TempDir outside;
    write(outside.path() / "precious.txt");
    fs::create_directories(copies / "m1.scriv" / "Files");
    write(copies / "m1.scriv" / "Files" / "a.rtf");
    // Deleting through this link would take precious.txt, which lies outside the copies folder,
    // along with the copy.
    fs::create_directory_symlink(outside.path(), copies / "m1.scriv" / "Files" / "link");
    // The stored text need not be in normal form to name the expected place.
    set_copy("m1",
             (core.data_dir / "manuscripts" / ".." / "manuscripts" / "m1.scriv").string() + "/",
             "scriv");
    ok("delete_manuscript", R"({"id":"m1"})");
    EXPECT_FALSE(fs::exists(copies / "m1.scriv"));
    EXPECT_TRUE(fs::exists(outside.path() / "precious.txt"));
}

// A copy is removed only if the stored path names the place that follows from the manuscript's id
// and format. In the wrong format case, m1 and docx lead to m1.docx, while the path names
// m1.scriv, so that file stays. The escaping path leads to the database itself. The rows are
// deleted in every case.
TEST_F(DeleteManuscript, CopyRemovalOnlyAtTheExpectedPlace) {
    TempDir outside;
    struct Case {
        std::string name;
        std::string path;  // the stored file_path; empty for NULL
        std::string format;
        bool copy_removed;
    } cases[] = {
        // Would pass a "contains manuscripts and the app id" test, but is not the copy's place.
        {"elsewhere", (outside.path() / "com.quorvel.desktop" / "manuscripts" / "m1.docx").string(),
         "docx", false},
        {"another manuscript's copy", (copies / "m2.docx").string(), "docx", false},
        {"wrong format", (copies / "m1.scriv").string(), "docx", false},
        {"escapes the folder", (copies / ".." / "quorvel.db").string(), "docx", false},
        {"no path", "", "docx", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(outside.path() / "com.quorvel.desktop" / "manuscripts");
        write(outside.path() / "com.quorvel.desktop" / "manuscripts" / "m1.docx");
        write(copies / "m2.docx");
        write(copies / "m1.scriv");
        if (c.path.empty())
            sql("UPDATE manuscripts SET file_format = 'docx' WHERE id = 'm1'");
        else
            set_copy("m1", c.path, c.format);
        ok("delete_manuscript", R"({"id":"m1"})");
        EXPECT_TRUE(rows_of("m1").empty());
        EXPECT_TRUE(fs::exists(outside.path() / "com.quorvel.desktop" / "manuscripts" / "m1.docx"));
        EXPECT_TRUE(fs::exists(copies / "m2.docx"));
        EXPECT_TRUE(fs::exists(copies / "m1.scriv"));
        EXPECT_TRUE(fs::exists(core.data_dir / "quorvel.db"));
        // The command has just deleted m1, so it is seeded again for the next case, which also
        // resets its path and format to NULL.
        seed("m1", "alice");
    }
}

TEST_F(DeleteManuscript, ALinkAtTheCopysPlaceIsUnlinkedNotFollowed) {
    TempDir outside;
    fs::create_directory(outside.path() / "target");
    write(outside.path() / "target" / "keep.txt");
    fs::create_directory_symlink(outside.path() / "target", copies / "m1.scriv");
    set_copy("m1", (copies / "m1.scriv").string(), "scriv");
    ok("delete_manuscript", R"({"id":"m1"})");
    // symlink_status looks at the link itself. A plain exists would follow it, and would report a
    // leftover link as gone if its target had been deleted.
    EXPECT_FALSE(fs::exists(fs::symlink_status(copies / "m1.scriv")));
    EXPECT_TRUE(fs::exists(outside.path() / "target" / "keep.txt"));
}

TEST_F(DeleteManuscript, AMissingCopyIsNoFailure) {
    set_copy("m1", (copies / "m1.docx").string(), "docx");
    EXPECT_EQ(ok("delete_manuscript", R"({"id":"m1"})"), Json(nullptr));
    EXPECT_TRUE(rows_of("m1").empty());
}

TEST_F(DeleteManuscript, AnotherUsersOrUnknownManuscriptIsLeftWhole) {
    write(copies / "m3.docx");
    // The copy lies exactly where it is expected, so ownership alone must be what protects it.
    set_copy("m3", (copies / "m3.docx").string(), "docx");
    auto before = snapshot();
    EXPECT_EQ(ok("delete_manuscript", R"({"id":"m3"})"), Json(nullptr));
    EXPECT_EQ(ok("delete_manuscript", R"({"id":"unknown"})"), Json(nullptr));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(fs::exists(copies / "m3.docx"));
}

TEST_F(DeleteManuscript, AFailedDeleteRollsBackEverythingAndKeepsTheCopy) {
    write(copies / "m1.docx");
    set_copy("m1", (copies / "m1.docx").string(), "docx");
    // The trigger lets the delete fail at the manuscript row, and its message comes back as the
    // error text. The copy must survive as well: removing a file cannot be rolled back, so it may
    // not happen ahead of a delete that fails.
    sql("CREATE TRIGGER refuse BEFORE DELETE ON manuscripts BEGIN SELECT RAISE(ABORT, 'refused'); "
        "END;");
    auto before = snapshot();
    EXPECT_EQ(fails("delete_manuscript", R"({"id":"m1"})"), "refused");
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(fs::exists(copies / "m1.docx"));
    // The connection is out of the failed transaction: the next command works.
    sql("DROP TRIGGER refuse");
    ok("delete_manuscript", R"({"id":"m1"})");
    EXPECT_TRUE(rows_of("m1").empty());
}

}  // namespace
}  // namespace quorvel::testing
