/*
 * Builds small manuscripts on disk, imports them with the import_manuscript command and compares
 * what the other commands, the tables and the data folder then show. The Word document and the
 * Scrivener project are made from the same four SCENES, so the expected counts, previews, links
 * and snippets all follow from those texts, and a changed sentence there changes expectations in
 * several tests. The later tests make the import fail at different stages, or sign the user out,
 * and check that no row or copy stays behind.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "commands/library_fixture.hpp"
#include "support/scrivener_project.hpp"
#include "support/zip_writer.hpp"
#include "util/sha256.hpp"

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode so that the comparison is byte for byte. A file that cannot be opened reads
// as an empty string, not as an error.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The entries of the data folder's "manuscripts" folder.
std::vector<std::string> stored_copies(const fs::path& data_dir) {
    // The order is whatever the directory iteration gives, so callers compare only the number of
    // names.
    std::vector<std::string> names;
    std::error_code ignored;
    // The error code keeps a missing folder from throwing: the loop then has no entries and the
    // result is empty, the same as for a folder that exists and holds nothing.
    for (const auto& entry : fs::directory_iterator(data_dir / "manuscripts", ignored))
        names.push_back(entry.path().filename().string());
    return names;
}

// Four scenes over two chapters. Marcus Hale is named in running text in every scene and
// speaks in every scene as "Marcus": verified. Nora Quill is named in two scenes and never
// speaks: awaiting review. Kingsmere is named twice in one scene: dropped.
const char* SCENES[] = {
    "The rain fell on the harbour when Marcus Hale came down to the quay.\n"
    "Marcus said, \u201CThe boats are late tonight.\u201D\n"
    "She watched and Nora Quill said nothing about the weather.",
    "Later that night with Marcus Hale beside her, the lamps went out.\n"
    "Marcus whispered, \u201CStay close to the wall.\u201D\n"
    "The bell of Kingsmere rang twice, and Kingsmere slept.",
    "In the morning Marcus Hale walked to the station.\n"
    "Marcus asked, \u201CIs the train on time?\u201D\n"
    "At the gate stood Nora Quill with a letter.",
    "The wind rose as Marcus Hale reached the bridge.\n"
    "Marcus replied, \u201CWe go tonight.\u201D",
};

// Makes one Word paragraph of each line of the scene. SCENES[0] has two line feeds and gives three
// paragraphs; the last line has no line feed after it, so it is added after the loop.
std::string paragraphs(const std::string& scene) {
    std::string body;
    std::size_t start = 0;
    for (std::size_t end; (end = scene.find('\n', start)) != std::string::npos; start = end + 1)
        body += word_paragraph({scene.substr(start, end - start)});
    return body + word_paragraph({scene.substr(start)});
}

// Each test gets a fresh fixture, and so a source folder of its own beside the library it imports
// into.
class ImportTest : public LibraryTest {
protected:
    // Each heading opens a chapter and each plain "Scene 2" paragraph opens the second scene in
    // it, which gives four scenes over two chapters. The file's name without its extension is the
    // title the tests expect.
    fs::path write_docx() {
        std::string body = word_paragraph({"Chapter 1: Harbour"}, "Heading1") +
                           paragraphs(SCENES[0]) + word_paragraph({"Scene 2"}) +
                           paragraphs(SCENES[1]) + word_paragraph({"Chapter 2"}, "Heading1") +
                           paragraphs(SCENES[2]) + word_paragraph({"Scene 2"}) +
                           paragraphs(SCENES[3]);
        fs::path path = sources.path() / "Harbour.docx";
        write_file(path, make_docx(word_document(body)));
        return path;
    }

    // Gives five scenes over three chapters. The odd spots are deliberate: a scene without a
    // title, an alias list ending in a comma, "Role" and "role" as keys, and a listed character
    // whom no scene names.
    fs::path write_project() {
        ScrivenerProjectSpec spec;
        spec.author = "Jane Writer";
        // 320 two-byte characters: the preview holds the first 300.
        std::string long_text;
        for (int i = 0; i < 320; ++i)
            long_text += "\u00e9";
        spec.chapters = {{"Arrival", {{"Opening", SCENES[0]}, {"Dock", SCENES[1]}}},
                         {"Departure", {{"Station", SCENES[2]}, {"", SCENES[3]}}},
                         {"Coda", {{"Long", long_text + " end"}}}};
        spec.characters = {{"Marcus Hale", "Role: detective\nAliases: Marc,"},
                           {"Elena Vasquez", "role: witness"}};
        fs::path project = sources.path() / "Harbour Lights.scriv";
        write_scrivener_project(project, spec);
        // Files the reader does not use are kept too; links and pipes are not.
        write_file(project / "Files" / "notes.txt", "research");
        // The link leads to the folder that holds the project itself, so a copy that followed it
        // would come back to the project.
        fs::create_symlink(sources.path(), project / "Files" / "outside");
        return project;
    }

    Json import(const fs::path& path) {
        return ok("import_manuscript", Json{{"filePath", path.string()}}.dump());
    }

    TempDir sources;
};

// Follows one import through every table it fills: the manuscript, its scenes, its characters and
// the links between the two.
TEST_F(ImportTest, AWordDocumentIsStoredWithScenesCharactersAndLinks) {
    fs::path source = write_docx();
    Json manuscript = import(source);

    ASSERT_EQ(manuscript.size(), 12u) << manuscript.dump();
    std::string id = manuscript["id"];
    EXPECT_EQ(manuscript["title"], "Harbour");
    EXPECT_EQ(manuscript["author"], nullptr);
    EXPECT_EQ(manuscript["file_format"], "docx");
    // The copy is named after the id and not after the source, so files of one name cannot
    // collide.
    EXPECT_EQ(manuscript["file_path"], (core.data_dir / "manuscripts" / (id + ".docx")).string());
    EXPECT_EQ(read_bytes(manuscript["file_path"].get<std::string>()), read_bytes(source));
    EXPECT_EQ(manuscript["language_code"], "en");
    EXPECT_EQ(manuscript["narrative_perspective"], nullptr);  // fewer than 300 words
    EXPECT_EQ(manuscript["imported_at"], manuscript["last_modified_at"]);
    EXPECT_EQ(manuscript["narrator_name"], nullptr);
    // The hash is over the scene texts joined with line feeds, not over the file's bytes.
    std::string full_text = SCENES[0];
    // Line feeds go between the scenes only, with none at the end; one more would change the hash.
    for (std::size_t i = 1; i < 4; ++i)
        full_text += std::string("\n") + SCENES[i];
    EXPECT_EQ(manuscript["version_hash"], sha256_hex(full_text));

    // The import's reply must equal the stored row field for field, so a value computed for the
    // reply but not saved shows up here.
    EXPECT_EQ(ok("get_manuscripts"), Json::array({manuscript}));

    Json scenes = ok("get_scenes", Json{{"manuscriptId", id}}.dump());
    ASSERT_EQ(scenes.size(), 4u);
    int64_t words = 0;
    const char* titles[] = {"Chapter 1: Harbour", "Scene 2", "Chapter 2", "Scene 2"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(scenes[i]["position"], i);
        EXPECT_EQ(scenes[i]["title"], titles[i]);
        // Scene numbers start again in each chapter: index 3 gives chapter 2, scene 2. The
        // position runs on from 0 across the chapters.
        EXPECT_EQ(scenes[i]["chapter_number"], i / 2 + 1);
        EXPECT_EQ(scenes[i]["scene_number"], i % 2 + 1);
        EXPECT_EQ(scenes[i]["content_preview"], SCENES[i]);
        words += scenes[i]["word_count"].get<int64_t>();
    }
    EXPECT_EQ(manuscript["word_count"], words);

    Json characters = ok("get_characters", Json{{"manuscriptId", id}}.dump());
    ASSERT_EQ(characters.size(), 2u) << characters.dump();
    const Json& marcus = characters[0];
    EXPECT_EQ(marcus["canonical_name"], "Marcus Hale");
    EXPECT_EQ(marcus["aliases"], "Marcus");
    // Each of the four scenes has "Marcus Hale" once and "Marcus" alone once, and 4 x 2 = 8:
    // mentions by the alias count too.
    EXPECT_EQ(marcus["total_appearances"], 8);
    EXPECT_EQ(marcus["nlp_verified"], true);
    EXPECT_DOUBLE_EQ(marcus["confidence"].get<double>(), 0.65);
    // Snippets are there for the character awaiting review; a verified one has none.
    EXPECT_EQ(marcus["context_snippets"], nullptr);
    EXPECT_EQ(marcus["first_scene_id"], scenes[0]["id"]);
    EXPECT_EQ(marcus["last_scene_id"], scenes[3]["id"]);
    EXPECT_EQ(marcus["extracted_at"], manuscript["imported_at"]);

    const Json& nora = characters[1];
    EXPECT_EQ(nora["canonical_name"], "Nora Quill");
    EXPECT_EQ(nora["aliases"], nullptr);
    EXPECT_EQ(nora["total_appearances"], 2);
    EXPECT_EQ(nora["nlp_verified"], false);
    EXPECT_DOUBLE_EQ(nora["confidence"].get<double>(), 0.15);
    // The field holds a JSON array written as text, so it is parsed a second time.
    Json snippets = Json::parse(nora["context_snippets"].get<std::string>());
    // Each snippet starts 40 bytes before the name. The closing quote takes three bytes, so that
    // is 38 characters, and the first one begins inside "boats". After the name less than 40 bytes
    // are left, so both run to the end of the scene.
    EXPECT_EQ(
        snippets,
        Json::array({"ts are late tonight.\u201D\nShe watched and Nora Quill said nothing "
                     "about the weather.",
                     "the train on time?\u201D\nAt the gate stood Nora Quill with a letter."}));

    Json links = ok("get_scene_characters", Json{{"manuscriptId", id}}.dump());
    // A multiset ignores the order of the links but keeps duplicates: Marcus is named twice in
    // each scene and must still have one link there, not two.
    std::multiset<std::pair<std::string, std::string>> got;
    for (const auto& link : links)
        got.emplace(link["scene_id"].get<std::string>(), link["canonical_name"].get<std::string>());
    std::multiset<std::pair<std::string, std::string>> expected;
    for (std::size_t i = 0; i < 4; ++i)
        expected.emplace(scenes[i]["id"].get<std::string>(), "Marcus Hale");
    expected.emplace(scenes[0]["id"].get<std::string>(), "Nora Quill");
    expected.emplace(scenes[2]["id"].get<std::string>(), "Nora Quill");
    EXPECT_EQ(got, expected);
}

// The project holds the same four scenes plus a long one, so what differs from the Word import
// comes from the project's own character list.
TEST_F(ImportTest, AScrivenerProjectKeepsItsListedCharactersAndIsCopiedWhole) {
    fs::path project = write_project();
    Json manuscript = import(project);
    std::string id = manuscript["id"];
    EXPECT_EQ(manuscript["title"], "Harbour Lights");
    EXPECT_EQ(manuscript["author"], "Jane Writer");
    EXPECT_EQ(manuscript["file_format"], "scriv");
    EXPECT_EQ(ok("get_manuscripts"), Json::array({manuscript}));

    fs::path copy = core.data_dir / "manuscripts" / (id + ".scriv");
    EXPECT_EQ(manuscript["file_path"], copy.string());
    EXPECT_EQ(read_bytes(copy / "Files" / "notes.txt"), "research");
    // Only the outer folder is renamed to the id; the files inside keep their names.
    EXPECT_TRUE(fs::exists(copy / "Harbour Lights.scrivx"));
    // symlink_status looks at the link itself. A plain exists would follow it and miss a copied
    // link whose target is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(copy / "Files" / "outside")));

    Json scenes = ok("get_scenes", Json{{"manuscriptId", id}}.dump());
    ASSERT_EQ(scenes.size(), 5u);
    // The empty title given in write_project is stored as null, not as an empty string.
    EXPECT_EQ(scenes[3]["title"], nullptr);
    std::string preview;
    // 300 characters are 600 bytes here, so a preview cut at 300 bytes would hold 150 of them and
    // fail.
    for (int i = 0; i < 300; ++i)
        preview += "\u00e9";
    EXPECT_EQ(scenes[4]["content_preview"], preview);

    Json characters = ok("get_characters", Json{{"manuscriptId", id}}.dump());
    ASSERT_EQ(characters.size(), 3u) << characters.dump();
    const Json& marcus = characters[0];
    EXPECT_EQ(marcus["canonical_name"], "Marcus Hale");
    EXPECT_EQ(marcus["archetype"], "Detective");
    // "Marc," splits into "Marc" and an empty alias, and the "Marcus" found in the text is added
    // after them.
    EXPECT_EQ(marcus["aliases"], "Marc, , Marcus");
    EXPECT_EQ(marcus["total_appearances"], 8);
    EXPECT_EQ(marcus["nlp_verified"], true);
    // The same eight mentions give 0.65 in the Word document, where no character is listed.
    EXPECT_DOUBLE_EQ(marcus["confidence"].get<double>(), 1.0);
    EXPECT_EQ(marcus["first_scene_id"], scenes[0]["id"]);
    EXPECT_EQ(marcus["last_scene_id"], scenes[3]["id"]);

    // Nora Quill, not listed, awaits review; the listed Elena Vasquez is never named.
    EXPECT_EQ(characters[1]["canonical_name"], "Nora Quill");
    EXPECT_EQ(characters[1]["nlp_verified"], false);
    const Json& elena = characters[2];
    EXPECT_EQ(elena["canonical_name"], "Elena Vasquez");
    EXPECT_EQ(elena["archetype"], "Witness");
    EXPECT_EQ(elena["total_appearances"], 0);
    EXPECT_EQ(elena["first_scene_id"], nullptr);
    // Being listed is enough to be verified, even with no appearance.
    EXPECT_EQ(elena["nlp_verified"], true);
    EXPECT_DOUBLE_EQ(elena["confidence"].get<double>(), 0.5);
    EXPECT_EQ(elena["extracted_at"], manuscript["imported_at"]);

    Json links = ok("get_scene_characters", Json{{"manuscriptId", id}}.dump());
    std::size_t marcus_links = 0;
    for (const auto& link : links) {
        EXPECT_NE(link["canonical_name"], "Elena Vasquez");
        marcus_links += link["canonical_name"] == "Marcus Hale";
    }
    EXPECT_EQ(marcus_links, 4u);
}

// Two rows may share a canonical name, so an update by name reaches both, while the scene links
// need a single owner.
TEST_F(ImportTest, TwoListedCharactersOfOneNameAreBothUpdated) {
    ScrivenerProjectSpec spec;
    spec.chapters = {{"One", {{"A", SCENES[0]}, {"B", SCENES[1]}}}};
    spec.characters = {{"Nora Quill", "Aliases: Nora"}, {"Marcus Hale", ""}, {"Marcus Hale", ""}};
    fs::path project = sources.path() / "Twins.scriv";
    write_scrivener_project(project, spec);
    std::string id = import(project)["id"];

    // Ordering by rowid puts the row inserted first at index 0, which the link check below relies
    // on.
    auto marcus_rows = rows(
        "SELECT id || ' ' || total_appearances || ' ' || nlp_verified FROM characters "
        "WHERE canonical_name = 'Marcus Hale' ORDER BY rowid");
    ASSERT_EQ(marcus_rows.size(), 2u);
    // An id is 36 characters long, so the counts start at 37, after the space.
    std::string first_id = marcus_rows[0].substr(0, 36);
    // Two scenes with two mentions each give 4, and the 1 is the verified flag.
    EXPECT_EQ(marcus_rows[0].substr(37), "4 1");
    EXPECT_EQ(marcus_rows[1].substr(37), "4 1");
    // All of the links go to the first of the two rows; the second has its counts but no link.
    EXPECT_EQ(rows("SELECT DISTINCT character_id FROM scene_characters JOIN characters c "
                   "ON c.id = character_id WHERE c.canonical_name = 'Marcus Hale'"),
              std::vector<std::string>{first_id});
    // Nora Quill is named once: no candidate, so her listed row keeps its first values.
    EXPECT_EQ(rows("SELECT total_appearances || ' ' || quote(first_scene_id) || ' ' || aliases "
                   "FROM characters WHERE canonical_name = 'Nora Quill'"),
              std::vector<std::string>{"0 NULL Nora"});
}

TEST_F(ImportTest, ImportingTwiceGivesTwoManuscripts) {
    fs::path source = write_docx();
    Json first = import(source);
    Json second = import(source);
    EXPECT_NE(first["id"], second["id"]);
    // The hash depends on the text alone, so it does not identify a manuscript: equal hashes are
    // no reason to refuse the second import.
    EXPECT_EQ(first["version_hash"], second["version_hash"]);
    EXPECT_EQ(stored_copies(core.data_dir).size(), 2u);
}

TEST_F(ImportTest, AFailureInsideTheTransactionLeavesNoRowAndNoCopy) {
    fs::path project = write_project();
    // The manuscript and its scenes are written before the characters.
    sql("CREATE TRIGGER refuse BEFORE INSERT ON characters "
        "BEGIN SELECT RAISE(ABORT, 'forced failure'); END;");
    EXPECT_EQ(fails("import_manuscript", Json{{"filePath", project.string()}}.dump()),
              "forced failure");
    // Joining the count with '' turns it into text, to compare with "0".
    EXPECT_EQ(rows("SELECT count(*) || '' FROM manuscripts"), std::vector<std::string>{"0"});
    EXPECT_EQ(rows("SELECT count(*) || '' FROM scenes"), std::vector<std::string>{"0"});
    // The database's rollback does not reach the disk, so the absence of a copy needs a check of
    // its own.
    EXPECT_TRUE(stored_copies(core.data_dir).empty());
    EXPECT_TRUE(fs::exists(project / "Harbour Lights.scrivx"));  // the source is untouched
}

TEST_F(ImportTest, FailuresBeforeTheDatabaseLeaveNothing) {
    fs::path source = write_docx();
    // The file exists and only the case of its extension is unusual, so the refusal shows that
    // extensions are matched by exact case.
    fs::path unsupported = sources.path() / "Harbour.DOCX";
    write_file(unsupported, "x");
    EXPECT_EQ(fails("import_manuscript", Json{{"filePath", unsupported.string()}}.dump()),
              "Unsupported file format: " + unsupported.string());
    EXPECT_EQ(fails("import_manuscript", "{}"),
              "invalid args `filePath` for command `import_manuscript`: command "
              "import_manuscript missing required key filePath");

    // The document is a valid one this time, so the failure can only come from the database's
    // lock. This step is last because the lock is spoilt from here on.
    poison(*core.db);
    EXPECT_EQ(fails("import_manuscript", Json{{"filePath", source.string()}}.dump()),
              "poisoned lock: another task failed inside");
    EXPECT_TRUE(stored_copies(core.data_dir).empty());
}

// The path has an unsupported extension and does not exist, yet the reply is about signing in, so
// that check comes before any look at the path.
TEST_F(ImportTest, NobodySignedInIsRefusedFirst) {
    MUST(core.auth.lock())->user_sub.reset();
    EXPECT_EQ(fails("import_manuscript", Json{{"filePath", "/nowhere/Book.txt"}}.dump()),
              "Not authenticated");
    // Checks the folder itself, since stored_copies gives the same empty list for a missing folder
    // as for an empty one.
    EXPECT_FALSE(fs::exists(core.data_dir / "manuscripts"));
}

}  // namespace
}  // namespace quorvel::testing
