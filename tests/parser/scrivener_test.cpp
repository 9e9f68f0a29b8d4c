/*
 * Scrivener project folders are built in a temporary directory and read back with
 * parse_scrivener_project. The Project class writes the binder XML and the document files; the
 * same identifier in both ties a binder item to its text. Scenes come from the draft folder and
 * characters from a folder with a known title. Both folder layouts are covered, as are links,
 * oversized files and broken XML. The binder reader and the character functions are also called
 * directly where a whole project would add nothing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "parser/scrivener/binder.hpp"
#include "parser/scrivener/characters.hpp"
#include "parser/scrivener/parse_scrivener_project.hpp"
#include "support/temp_dir.hpp"
#include "support/zip_writer.hpp"

namespace quorvel::parser {
namespace {

namespace fs = std::filesystem;
using testing::write_file;

// Follows the path in the error text, so the test can compare the whole message.
const std::string NOT_A_PROJECT =
    " is not a directory \u2014 only .scriv packages (macOS) are supported";

// Wraps a body in a header that gives no text itself. The blank after \cf0 ends that control word,
// so the body starts exactly as passed. The body is RTF, not plain text: accents and paragraph
// ends have to be written as escapes.
std::string rtf(const std::string& body) {
    return "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2639\n{\\fonttbl\\f0\\fnil Palatino;}\n"
           "{\\*\\expandedcolortbl;;}\n\\pard\\f0\\fs26 \\cf0 " +
           body + "}";
}

// Builds a project folder; `id_attribute` is "UUID" for the data layout, "ID" for the docs one.
class Project {
public:
    // The body of the constructor calls data_layout(), which reads m_id_attribute; both members
    // are set by then. The document folder exists from here on, but there is no .scrivx file until
    // write_project() runs.
    Project(const fs::path& parent, std::string name, std::string id_attribute)
        : m_root(parent / name), m_id_attribute(std::move(id_attribute)) {
        fs::create_directories(m_root / "Files" / (data_layout() ? "Data" : "Docs"));
    }

    // The attribute name alone decides the layout, so the binder and the file paths of a project
    // cannot disagree.
    bool data_layout() const { return m_id_attribute == "UUID"; }
    const fs::path& root() const { return m_root; }
    std::string path() const { return m_root.string(); }

    // Nested calls build the tree: the result of the inner items is passed as children. Nothing is
    // escaped here, so a title or synopsis with "&" has to be passed as "&amp;". The extra XML
    // lands between the title and the children.
    std::string item(const std::string& type, const std::string& id, const std::string& title,
                     const std::string& children = "", const std::string& extra = "") const {
        std::string out = "<BinderItem " + m_id_attribute + "=\"" + id + "\" Type=\"" + type +
                          "\" Created=\"2024-01-01\"><Title>" + title + "</Title>" + extra;
        if (!children.empty())
            out += "<Children>" + children + "</Children>";
        return out + "</BinderItem>";
    }

    // The properties go beside the binder, not into it. The file name differs from the folder name
    // on purpose of the title check: a project called "My Novel.scriv" must give "My Novel", not
    // "Novel".
    void write_project(const std::string& binder, const std::string& properties = "") const {
        write_file(m_root / "Novel.scrivx",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ScrivenerProject Version=\"2.0\">"
                   "<Binder>" +
                       binder + "</Binder>" + properties + "</ScrivenerProject>");
    }

    // For identifier "7" this is Files/Data/7/content.rtf in one layout and Files/Docs/7.rtf in
    // the other.
    fs::path document(const std::string& id) const {
        if (data_layout())
            return m_root / "Files" / "Data" / id / "content.rtf";
        return m_root / "Files" / "Docs" / (id + ".rtf");
    }

    void write_document(const std::string& id, const std::string& body) const {
        write_file(document(id), rtf(body));
    }

    // Fits the data layout only; tests of the other layout put a Synopsis element into the binder
    // item instead.
    void write_synopsis(const std::string& id, const std::string& text) const {
        write_file(m_root / "Files" / "Data" / id / "synopsis.txt", text);
    }

private:
    fs::path m_root;
    std::string m_id_attribute;
};

// The scene number is not optional here, as each scene expected from a project has one; the
// chapter is empty for scenes that come before the first folder.
struct SceneShape {
    std::optional<std::string> title;
    std::string content;
    std::optional<uint32_t> chapter;
    uint32_t scene;
};

void expect_scenes(const ParsedManuscript& book, const std::vector<SceneShape>& expected) {
    // On failure this leaves only the helper, not the test that called it. Callers that index the
    // scenes afterwards therefore check the size themselves.
    ASSERT_EQ(book.scenes.size(), expected.size());
    std::string full_text;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const ParsedScene& scene = book.scenes[i];
        EXPECT_EQ(scene.title, expected[i].title);
        EXPECT_EQ(scene.content, expected[i].content);
        EXPECT_EQ(scene.chapter_number, expected[i].chapter);
        EXPECT_EQ(scene.scene_number, expected[i].scene);
        EXPECT_EQ(scene.position, i);
        // One newline goes between scenes and none after the last, so a book without scenes has an
        // empty full text.
        full_text += (i ? "\n" : "") + scene.content;
    }
    EXPECT_EQ(book.full_text, full_text);
}

TEST(Scrivener, DataLayoutProjectGivesDraftScenesCastAndAuthor) {
    testing::TempDir dir;
    Project p(dir.path(), "My Novel.scriv", "UUID");
    // Each folder below the draft opens the next chapter, whatever its title says: "Arrival" is 1,
    // "Part Two" is 2 and the nested "Chapter 1" is 3. "Part Two" has no text of its own, so no
    // scene shows chapter 2. The text after "Arrival" does not return to the unnumbered start but
    // goes on as scene 3 of chapter 1.
    std::string draft =
        p.item("Text", "t1", "  Opening  ", "", "<Synopsis>ignored in this layout</Synopsis>") +
        p.item("Text", "t2", "") +
        p.item("Folder", "fa", "Arrival",
               p.item("Text", "a1", "Dock") + p.item("Text", "a2", "Inn")) +
        p.item("Text", "after", "Straight in the draft") +
        p.item("Folder", "part", "Part Two",
               p.item("Folder", "ch", "Chapter 1",
                      p.item("Text", "c1", "First") + p.item("Text", "gone", "Missing") +
                          p.item("Text", "c3", "Third") + p.item("Text", "fmt", "Formatting")));
    // Three of these become characters. "Ghost" has no document and still counts, the item with a
    // blank title does not, and the one inside the subfolder is not looked at.
    std::string cast = p.item("Text", "k1", " Mentor Guy ") + p.item("Text", "k2", "Villain") +
                       p.item("Text", "k3", "Ghost") + p.item("Text", "k4", "  ") +
                       p.item("Folder", "sub", "Minor", p.item("Text", "k5", "Nested"));
    // The research item has a real document, so its absence from the scenes shows that only the
    // draft is read.
    p.write_project(p.item("DraftFolder", "draft", "Draft", draft) +
                        p.item("ResearchFolder", "res", "Research", p.item("Text", "r1", "Notes")) +
                        p.item("Folder", "cast", "CHARACTERS", cast),
                    "<ProjectProperties><Author>  Jane Q. Doe </Author>"
                    "<Author>Second</Author></ProjectProperties>");
    // The body holds two paragraph ends in a row, which keep an empty line in the content.
    p.write_document("t1", "She didn\\'92t look back.\\\n\\\nThe caf\\'e9 closed\\uc0\\u8230 ");
    p.write_synopsis("t1", "  The opening.  \n");
    p.write_document("t2", "Second text.");
    p.write_document("a1", "At the dock.");
    p.write_document("a2", "At the inn.");
    p.write_document("after", "Straight.");
    p.write_document("c1", "One.");
    p.write_document("c3", "Three.");
    // Paragraph marks and font settings alone leave no text, so this item must give no scene.
    write_file(p.document("fmt"), "{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}\\f0\\fs24 \\par\\par }");
    p.write_document("r1", "Research is not draft.");
    p.write_document("k1", "ROLE: mentor\\\nAliases: Bob, Bobby");
    // The role marker has nothing after it, so the search has to go on and take the archetype from
    // the next line.
    p.write_document("k2", "role:   \\\narchetype: villain");
    p.write_document("k5", "Role: nobody");

    auto result = parse_scrivener_project(p.path());
    ASSERT_FALSE(result.is_error()) << result.error();
    const ParsedManuscript& book = result.value();
    EXPECT_EQ(book.title, "My Novel");
    // The first Author element wins and its outer blanks are trimmed.
    EXPECT_EQ(book.author, "Jane Q. Doe");
    EXPECT_EQ(book.file_format, "scriv");

    // "Missing" has no file and gives no scene, yet it uses up scene number 2, so "Third" keeps 3.
    // The positions have no such gap.
    std::vector<SceneShape> expected = {
        {"Opening", "She didn\u2019t look back.\n\nThe caf\u00e9 closed\u2026", {}, 1},
        {{}, "Second text.", {}, 2},
        {"Dock", "At the dock.", 1, 1},
        {"Inn", "At the inn.", 1, 2},
        {"Straight in the draft", "Straight.", 1, 3},
        {"First", "One.", 3, 1},
        {"Third", "Three.", 3, 3},
    };
    expect_scenes(book, expected);
    // Repeats the helper's size check, because the lines below index the scenes in this function.
    ASSERT_EQ(book.scenes.size(), expected.size());
    // Taken from synopsis.txt and trimmed; the Synopsis element in the binder is passed over in
    // this layout.
    EXPECT_EQ(book.scenes[0].synopsis, "The opening.");
    // Four words in the first paragraph and three in the last; the ellipsis sticks to "closed" and
    // adds none.
    EXPECT_EQ(book.scenes[0].word_count, 7u);
    EXPECT_EQ(book.scenes[1].synopsis, std::nullopt);

    ASSERT_EQ(book.characters.size(), 3u);
    EXPECT_EQ(book.characters[0].name, "Mentor Guy");
    // The first letter is raised, "mentor" to "Mentor", while the aliases stay as written.
    EXPECT_EQ(book.characters[0].archetype, "Mentor");
    EXPECT_EQ(book.characters[0].aliases, "Bob, Bobby");
    EXPECT_EQ(book.characters[1].name, "Villain");
    EXPECT_EQ(book.characters[1].archetype, "Villain");
    EXPECT_EQ(book.characters[1].aliases, std::nullopt);
    EXPECT_EQ(book.characters[2].name, "Ghost");
    EXPECT_EQ(book.characters[2].archetype, std::nullopt);
}

// A folder's own text becomes scene 1 of the chapter that the folder opens, and its children count
// on from 2. If the folder's document holds no text, it takes no number, so "C" is scene 1 of
// chapter 2.
TEST(Scrivener, AFolderWithItsOwnTextOpensItsChapter) {
    // The same tree must give the same scenes in both layouts.
    for (std::string layout : {"UUID", "ID"}) {
        SCOPED_TRACE(layout);
        testing::TempDir dir;
        Project p(dir.path(), "Folders.scriv", layout);
        p.write_project(
            p.item("DraftFolder", "d", "Draft",
                   p.item("Folder", "one", " Chapter One ",
                          p.item("Text", "a", "A") + p.item("Text", "b", "B"),
                          "<Synopsis>Where it starts</Synopsis>") +
                       p.item("Text", "loose", "Loose") +
                       p.item("Folder", "two", "Chapter Two", p.item("Text", "c", "C")) +
                       p.item("Folder", "three", "Part Three",
                              p.item("Folder", "inner", "", p.item("Text", "e", "E")))));
        p.write_document("one", "The chapter's own text.");
        p.write_document("a", "Scene a.");
        p.write_document("b", "Scene b.");
        p.write_document("loose", "Loose scene.");
        // A folder document that holds only formatting gives no scene.
        write_file(p.document("two"), "{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}\\f0 \\par }");
        p.write_document("c", "Scene c.");
        p.write_document("three", "Part three's text.");
        p.write_document("inner", "Untitled folder's text.");
        p.write_document("e", "Scene e.");

        auto result = parse_scrivener_project(p.path());
        ASSERT_FALSE(result.is_error()) << result.error();
        std::vector<SceneShape> expected = {
            {"Chapter One", "The chapter's own text.", 1, 1},
            {"A", "Scene a.", 1, 2},
            {"B", "Scene b.", 1, 3},
            {"Loose", "Loose scene.", 1, 4},
            {"C", "Scene c.", 2, 1},
            {"Part Three", "Part three's text.", 3, 1},
            {{}, "Untitled folder's text.", 4, 1},
            {"E", "Scene e.", 4, 2},
        };
        expect_scenes(result.value(), expected);
        // Only the Docs layout takes the synopsis from the binder. The check for an empty list is
        // needed because a failed size check inside expect_scenes does not stop this test.
        if (layout == "ID" && !result.value().scenes.empty()) {
            EXPECT_EQ(result.value().scenes[0].synopsis, "Where it starts");
        }
    }
}

TEST(Scrivener, BinderNestingPastTheLimitIsRefused) {
    // Builds one chain of folders, each inside the one before, with identifiers from 0 on the
    // outside to depth - 1 at the innermost.
    auto binder = [](std::size_t depth) {
        std::string xml;
        for (std::size_t i = 0; i < depth; ++i)
            xml += "<BinderItem UUID=\"" + std::to_string(i) + "\" Type=\"Folder\"><Children>";
        for (std::size_t i = 0; i < depth; ++i)
            xml += "</Children></BinderItem>";
        return "<ScrivenerProject><Binder>" + xml + "</Binder></ScrivenerProject>";
    };
    // The limit itself is still allowed. With 256 levels the last item read is the innermost, 255,
    // and its parent is 254.
    auto deepest = read_scrivener_binder(binder(MAX_OPEN_BINDER_ITEMS), "UUID");
    ASSERT_FALSE(deepest.is_error()) << deepest.error();
    EXPECT_EQ(deepest.value().items.size(), MAX_OPEN_BINDER_ITEMS);
    EXPECT_EQ(deepest.value().items.back().parent_id, std::to_string(MAX_OPEN_BINDER_ITEMS - 2));
    // Each level adds two elements, a BinderItem and its Children, so even the 100,000-level chain
    // meets the item limit near element depth 515, long before the XML reader's own limit of
    // 10000.
    for (std::size_t depth : {MAX_OPEN_BINDER_ITEMS + 1, std::size_t{100'000}}) {
        auto refused = read_scrivener_binder(binder(depth), "UUID");
        ASSERT_TRUE(refused.is_error());
        EXPECT_EQ(refused.error(), "XML error: binder items are nested more than 256 levels deep");
    }
    // Other elements count towards the depth limit of the XML reader.
    std::string deep;
    // With the root element this makes 10,001 open elements, one too many. The tags are never
    // closed, but the depth error must come before the end of the input is reached.
    for (int i = 0; i < 10'000; ++i)
        deep += "<Children>";
    auto too_deep = read_scrivener_binder("<ScrivenerProject>" + deep, "UUID");
    ASSERT_TRUE(too_deep.is_error());
    EXPECT_EQ(too_deep.error(), "XML error: elements are nested more than 10000 levels deep");
}

TEST(Scrivener, DocsLayoutReadsByIdAndTakesTheBindersSynopsis) {
    testing::TempDir dir;
    Project p(dir.path(), "Old.scriv", "ID");
    // The XML reader turns "&amp;" into "&" and the outer blanks go, which gives "Binder &
    // synopsis". The items "../x" and "a:b" must give no scene and must not fail the read.
    p.write_project(
        p.item("DraftFolder", "3", "Draft",
               p.item("Text", "7", "Start", "", "<Synopsis> Binder &amp; synopsis </Synopsis>") +
                   p.item("Text", "../x", "Escape") + p.item("Text", "a:b", "Colon")));
    p.write_document("7", "Old text.");
    // What "../x" would name if identifiers could leave the documents folder.
    write_file(p.root() / "Files" / "x.rtf", rtf("outside"));
    auto result = parse_scrivener_project(p.path());
    ASSERT_FALSE(result.is_error()) << result.error();
    ASSERT_EQ(result.value().scenes.size(), 1u);
    EXPECT_EQ(result.value().scenes[0].content, "Old text.");
    EXPECT_EQ(result.value().scenes[0].synopsis, "Binder & synopsis");
    // This project was written without properties, so there is no author to find.
    EXPECT_EQ(result.value().author, std::nullopt);
}

// Only one of the four items is an ordinary file in an ordinary folder. The other three must be
// passed over without an error, just like an item whose document is missing.
TEST(Scrivener, LinksAndSpecialFilesInsideTheProjectAreNotRead) {
    testing::TempDir dir;
    Project p(dir.path(), "Links.scriv", "UUID");
    p.write_project(p.item("DraftFolder", "d", "Draft",
                           p.item("Text", "real", "Real") + p.item("Text", "link", "Link") +
                               p.item("Text", "dirlink", "Dirlink") +
                               p.item("Text", "fifo", "Fifo")));
    p.write_document("real", "Real text.");
    write_file(dir.path() / "secret.rtf", rtf("secret"));
    // Creates only the folder of the document, because the link itself has to take the place of
    // content.rtf.
    fs::create_directories(p.document("link").parent_path());
    fs::create_symlink(dir.path() / "secret.rtf", p.document("link"));
    fs::create_directories(dir.path() / "elsewhere");
    write_file(dir.path() / "elsewhere" / "content.rtf", rtf("elsewhere"));
    // Here the identifier's folder is the link and the content.rtf inside is an ordinary file, so
    // looking only at the last part of the path would not notice it.
    fs::create_directory_symlink(dir.path() / "elsewhere", p.root() / "Files" / "Data" / "dirlink");
    fs::create_directories(p.document("fifo").parent_path());
    // Opening a pipe for reading normally waits until someone writes to it. Nobody does here, so a
    // reader that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo(p.document("fifo").c_str(), 0600), 0);
    auto result = parse_scrivener_project(p.path());
    ASSERT_FALSE(result.is_error()) << result.error();
    ASSERT_EQ(result.value().scenes.size(), 1u);
    EXPECT_EQ(result.value().scenes[0].content, "Real text.");

    // The project folder itself may be a link: the user picked it.
    fs::create_directory_symlink(p.root(), dir.path() / "Alias.scriv");
    auto through_link = parse_scrivener_project((dir.path() / "Alias.scriv").string());
    ASSERT_FALSE(through_link.is_error()) << through_link.error();
    // The title follows the name under which the project was opened, not the name of the folder
    // the link leads to.
    EXPECT_EQ(through_link.value().title, "Alias");
}

// Unlike a missing document, one above the cap fails the whole project, so a scene is not silently
// lost.
TEST(Scrivener, DocumentsLargerThanTheCapFailTheRead) {
    testing::TempDir dir;
    Project p(dir.path(), "Huge.scriv", "UUID");
    p.write_project(p.item("DraftFolder", "d", "Draft", p.item("Text", "big", "Big")));
    // The file has to exist first, since resize_file changes a file but does not create one.
    p.write_document("big", "x");
    // A sparse file: 256 MiB and one byte without using the disk.
    fs::resize_file(p.document("big"), (256u << 20) + 1);
    auto result = parse_scrivener_project(p.path());
    ASSERT_TRUE(result.is_error());
    EXPECT_NE(result.error().find("is larger than 256 MiB"), std::string::npos) << result.error();
}

// Both documents are one byte over the cap, so the one that is read first produces the error. The
// message contains the path, and with it the identifier, which shows the order.
TEST(Scrivener, CharacterDocumentsAreReadBeforeSceneDocuments) {
    testing::TempDir dir;
    Project p(dir.path(), "Both.scriv", "UUID");
    p.write_project(p.item("DraftFolder", "d", "Draft", p.item("Text", "scene", "Scene")) +
                    p.item("Folder", "c", "Characters", p.item("Text", "anna", "Anna")));
    for (std::string id : {"scene", "anna"}) {
        p.write_document(id, "x");
        fs::resize_file(p.document(id), (256u << 20) + 1);
    }
    auto result = parse_scrivener_project(p.path());
    ASSERT_TRUE(result.is_error());
    EXPECT_NE(result.error().find("anna"), std::string::npos) << result.error();
}

// Each project here breaks in a different way. Messages built by the parser are compared whole;
// for XML problems only the telling part is searched for.
TEST(Scrivener, FailuresHaveClearTexts) {
    testing::TempDir dir;
    std::string missing = (dir.path() / "Missing.scriv").string();
    auto not_dir = parse_scrivener_project(missing);
    ASSERT_TRUE(not_dir.is_error());
    EXPECT_EQ(not_dir.error(), missing + NOT_A_PROJECT);

    // The constructor makes the Files folder but no project file, which is exactly the state this
    // step needs.
    Project empty(dir.path(), "Empty.scriv", "UUID");
    // A folder named like a project file is not one.
    fs::create_directory(empty.root() / "Folder.scrivx");
    auto no_project = parse_scrivener_project(empty.path());
    ASSERT_TRUE(no_project.is_error());
    EXPECT_EQ(no_project.error(), "No .scrivx file found in " + empty.path());

    Project bad_xml(dir.path(), "BadXml.scriv", "UUID");
    // The Binder element is still open when the root is closed, so the tags do not match.
    write_file(bad_xml.root() / "Novel.scrivx", "<ScrivenerProject><Binder></ScrivenerProject>");
    auto malformed = parse_scrivener_project(bad_xml.path());
    ASSERT_TRUE(malformed.is_error());
    EXPECT_NE(malformed.error().find("mismatched tag"), std::string::npos) << malformed.error();

    Project bad_text(dir.path(), "Latin1.scriv", "UUID");
    // The XML names no encoding and so counts as UTF-8. Byte e9 would start a three-byte character
    // there, but "<" follows, which makes the text invalid.
    write_file(bad_text.root() / "Novel.scrivx",
               "<ScrivenerProject><Title>Caf\xe9</Title>"
               "</ScrivenerProject>");
    auto latin1 = parse_scrivener_project(bad_text.path());
    ASSERT_TRUE(latin1.is_error());
    EXPECT_NE(latin1.error().find("UTF-8"), std::string::npos) << latin1.error();

    Project entities(dir.path(), "Entities.scriv", "UUID");
    // The entity b would expand to only 4 x 10 = 40 characters. It is refused all the same, so the
    // refusal does not depend on the expanded size.
    write_file(entities.root() / "Novel.scrivx",
               "<!DOCTYPE p [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
               "<ScrivenerProject><Binder/>&b;</ScrivenerProject>");
    auto refused = parse_scrivener_project(entities.path());
    ASSERT_TRUE(refused.is_error());
    EXPECT_NE(refused.error().find("XML error"), std::string::npos) << refused.error();
}

TEST(Scrivener, ProjectWithoutDraftHasNoScenesButKeepsItsCast) {
    testing::TempDir dir;
    Project p(dir.path(), "Cast.scriv", "UUID");
    // The draft folder is an element that closes itself and has no children. That is a valid
    // project without scenes, and the characters must still be read.
    p.write_project(p.item("Folder", "c", "Personnages", p.item("Text", "x", "Emma")) +
                    "<BinderItem UUID=\"selfclosed\" Type=\"DraftFolder\"/>");
    // Character documents need not be UTF-8: RTF bytes decode through the code page.
    write_file(p.document("x"), "{\\rtf1\\ansi R\xf4le: h\xe9ro\xefne}");
    auto result = parse_scrivener_project(p.path());
    ASSERT_FALSE(result.is_error()) << result.error();
    EXPECT_TRUE(result.value().scenes.empty());
    EXPECT_EQ(result.value().full_text, "");
    ASSERT_EQ(result.value().characters.size(), 1u);
    // The marker is found with its accented letter, and only the first letter of the value is
    // raised; the accents inside stay as they are.
    EXPECT_EQ(result.value().characters[0].archetype, "H\u00e9ro\u00efne");
}

// The whole title has to match, apart from case, which is folded for Cyrillic as well as for ASCII
// letters. A no-break space at the end is not trimmed, so it prevents the match.
TEST(Scrivener, CharactersFolderTitles) {
    struct Case {
        std::string title;
        bool found;
    } cases[] = {
        {"Characters", true},
        {"CHARACTERS", true},
        {"character", true},
        {"Personajes", true},
        {"\u767b\u5834\u4eba\u7269", true},
        {"\u041f\u0415\u0420\u0421\u041e\u041d\u0410\u0416\u0418", true},
        {"Cast", false},
        {"Character list", false},
        {"Characters\u00a0", false},
    };
    for (const auto& c : cases) {
        // The Text item has the same title and comes first, so the search must look at the type as
        // well and return "f".
        std::vector<BinderItem> items = {{"t", "Text", c.title, {}, {}},
                                         {"f", "Folder", c.title, {}, {}}};
        const BinderItem* folder = find_characters_folder(items);
        EXPECT_EQ(folder != nullptr, c.found) << c.title;
        if (folder) {
            EXPECT_EQ(folder->id, "f");
        }
    }
}

TEST(Scrivener, MarkersAreFoundAnywhereAndCutFromTheLineAsWritten) {
    struct Case {
        std::string text;
        std::optional<std::string> archetype;
        std::optional<std::string> aliases;
    } cases[] = {
        {"Her role: mentor", "Mentor", {}},
        {"Controle: strict", "Strict", {}},
        {"ROLE: mentor\nAliases: Bob, Bobby", "Mentor", "Bob, Bobby"},
        {"role:   \narchetype: villain", "Villain", {}},
        {"Archetype: x\nRole: y", "X", {}},
        {"Role: \u00dfcharf", "SScharf", {}},
        {"R\u00d4LE: r\u00eaveur", "R\u00eaveur", {}},
        // The lower-cased line is longer than the line (\u0130 lowers to two characters),
        // yet the value is cut at the right place.
        {"\u0130\u0130 aka: Ike", {}, "Ike"},
        {"Also Known As:  The Kid ", {}, "The Kid"},
        {"\u0422\u0418\u041f: \u0433\u0435\u0440\u043e\u0439",
         "\u0413\u0435\u0440\u043e\u0439",
         {}},
        {"\u5f79\u5272: \u4e3b\u4eba\u516c", "\u4e3b\u4eba\u516c", {}},
        {"nothing here", {}, {}},
    };
    for (const auto& c : cases) {
        // The text is passed as plain UTF-8, already free of RTF, so these cases test the marker
        // search alone.
        ParsedCharacter character = character_from_text("Name", c.text);
        EXPECT_EQ(character.archetype, c.archetype) << c.text;
        EXPECT_EQ(character.aliases, c.aliases) << c.text;
    }
}

}  // namespace
}  // namespace quorvel::parser
