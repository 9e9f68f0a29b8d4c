// The real documents in the shared corpus: Word documents from several word processors and
// Scrivener projects. Skipped when the corpus is not beside the checkout.
#include <gtest/gtest.h>

#include <filesystem>

#include "parser/parse_manuscript_file.hpp"
#include "text/white_space.hpp"

namespace quorvel::parser {
namespace {

namespace fs = std::filesystem;

const fs::path CORPUS = QUORVEL_CORPUS_DIR;

// A macro and not a function, because GTEST_SKIP returns from the function it stands in. It has to
// be used directly in the test body, before anything reads the corpus.
#define REQUIRE_CORPUS()           \
    if (!fs::is_directory(CORPUS)) \
    GTEST_SKIP() << "no corpus at " << CORPUS.string()

// The search resumes one character after each match, so overlapping matches count: "aa" is found
// twice in "aaa".
std::size_t occurrences(std::string_view text, std::string_view what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != text.npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Holds for a book from either reader: positions run from 0 without gaps, word counts agree with
// the content, and the full text is the scenes joined by one newline. Scenes "A" and "B" give
// "A\nB".
void expect_consistent(const ParsedManuscript& book) {
    std::string full_text;
    for (std::size_t i = 0; i < book.scenes.size(); ++i) {
        const ParsedScene& scene = book.scenes[i];
        EXPECT_EQ(scene.position, i);
        EXPECT_EQ(scene.word_count, text::count_words(scene.content));
        // A missing title or synopsis has to be an empty optional; an optional holding an empty
        // string is a failure.
        EXPECT_NE(scene.title, std::optional<std::string>(""));
        EXPECT_NE(scene.synopsis, std::optional<std::string>(""));
        full_text += (i ? "\n" : "") + scene.content;
    }
    EXPECT_EQ(book.full_text, full_text);
}

Result<ParsedManuscript> parse(const fs::path& relative) {
    return parse_manuscript_file((CORPUS / relative).string());
}

TEST(Corpus, EveryWordDocumentOutsideTheNegativeSetReads) {
    REQUIRE_CORPUS();
    std::size_t read = 0;
    for (const auto& entry : fs::recursive_directory_iterator(CORPUS / "docx")) {
        // Only files lying directly in a folder named "negative" are passed over; those have a
        // test of their own. The extension is compared with its case.
        if (entry.path().extension() != ".docx" ||
            entry.path().parent_path().filename() == "negative")
            continue;
        SCOPED_TRACE(entry.path().string());
        auto result = parse_manuscript_file(entry.path().string());
        ASSERT_FALSE(result.is_error()) << result.error();
        EXPECT_FALSE(result.value().scenes.empty());
        EXPECT_EQ(result.value().file_format, "docx");
        expect_consistent(result.value());
        ++read;
    }
    // Guards against a walk that finds few or no documents, in which case the loop would pass
    // without checking much.
    EXPECT_GT(read, 40u);
}

TEST(Corpus, NegativeWordDocumentsFailCleanlyOrReadWithoutHarm) {
    REQUIRE_CORPUS();
    // These have to fail with a message. Two of them are parsed again below to pin the reason, so
    // that an unrelated failure does not pass for the right one.
    for (std::string name :
         {"poi_ExternalEntityInText_XXE.docx", "poi_bug53475-password-is-pass_encrypted.docx",
          "poi_truncated62886.docx", "tika_testWORD_truncated.docx",
          "poi_clusterfuzz-XWPF-4791943399604224.docx"}) {
        auto result = parse(fs::path("docx/negative") / name);
        ASSERT_TRUE(result.is_error()) << name;
        EXPECT_FALSE(result.error().empty());
    }
    auto xxe = parse("docx/negative/poi_ExternalEntityInText_XXE.docx");
    EXPECT_NE(xxe.error().find("XML error"), std::string::npos) << xxe.error();
    auto encrypted = parse("docx/negative/poi_bug53475-password-is-pass_encrypted.docx");
    EXPECT_EQ(encrypted.error(),
              "This Word document is password-protected or in the old .doc format; save it as a "
              ".docx without a password and import it again");
    // Odd but readable documents: they must give a book whose parts agree, though nothing is said
    // about its text.
    for (std::string name :
         {"poi_MultipleBodyBug.docx", "poi_55733_no_sectPr.docx", "poi_zero-length.docx",
          "poi_clusterfuzz-XWPF-6733884933668864.docx"}) {
        auto result = parse(fs::path("docx/negative") / name);
        ASSERT_FALSE(result.is_error()) << name << ": " << result.error();
        expect_consistent(result.value());
    }
}

TEST(Corpus, WordProcessorRunsBoxesAndBreaksGiveTheTextOnce) {
    REQUIRE_CORPUS();
    // Each row gives how often a text must occur in the whole book. A count of 1 catches text that
    // is lost as well as text read twice, and 0 names something that must not appear, such as a
    // byte order mark or a doubled space.
    struct Case {
        std::string file;
        std::string text;
        std::size_t count;
    } cases[] = {
        // One word over five differently formatted runs.
        {"docx/runs/tika_testWORD_bold_character_runs.docx", "Foobar", 1},
        // A text box with its VML copy in mc:Fallback.
        {"docx/notes_boxes/mammoth_text-box.docx", "Datum plane", 1},
        // Four text boxes' worth of XML, two of them the fallback copies.
        {"docx/notes_boxes/poi_60316_textboxes_sdt.docx", "[Job Title]", 2},
        {"docx/runs/pydocx_par-hlink-frags.docx", "Three with link to https://foo.com.", 1},
        {"docx/runs/poi_WithGIF_173runs.docx", "  ", 0},
        // Ruby: the base text without the reading written above it.
        {"docx/runs/tika_testWORD_phonetic_ja_ruby.docx", "\u6771\u4eac", 1},
        {"docx/runs/tika_testWORD_phonetic_ja_ruby.docx", "\u3068\u3046", 0},
        // Text moved with tracked changes, read at its new place only.
        {"docx/notes_boxes/tika_testWORD_2006ml_feature_soup.docx", "Second paragraph here", 1},
        {"docx/tracked/tika_testWORD_features_libreoffice24.docx", "ad litora", 1},
        {"docx/runs/mammoth_utf8-bom.docx", "\xEF\xBB\xBF", 0},
        // Rendered page breaks are where the last layout broke a page, not breaks.
        {"docx/structure/pydocx_par-rendered-page-breaks.docx", "Two page>><<breaks>><<in one run.",
         1},
    };
    for (const auto& c : cases) {
        auto result = parse(c.file);
        ASSERT_FALSE(result.is_error()) << c.file << ": " << result.error();
        EXPECT_EQ(occurrences(result.value().full_text, c.text), c.count) << c.file;
    }
    auto rendered = parse("docx/structure/pydocx_par-rendered-page-breaks.docx");
    // The rendered page break is a layout hint, so the document stays one scene.
    EXPECT_EQ(rendered.value().scenes.size(), 1u);

    // Hard page breaks split the pages into scenes, numbered as chapters.
    auto pages = parse("docx/structure/pydocx_sct-first-page-hdrftr.docx");
    ASSERT_FALSE(pages.is_error()) << pages.error();
    // Asserted before the scenes are indexed, since the checks below reach up to index 3. With no
    // headings needed, the fourth page becomes chapter 4.
    ASSERT_EQ(pages.value().scenes.size(), 4u);
    EXPECT_EQ(pages.value().scenes[0].content, "First page.");
    EXPECT_EQ(pages.value().scenes[3].chapter_number, 4u);

    auto long_book = parse("docx/long/poi_bug59058_en_19k_words.docx");
    ASSERT_FALSE(long_book.is_error()) << long_book.error();
    // A range leaves room for small changes in how words are counted, yet text that was dropped in
    // bulk or read twice would fall outside it.
    std::size_t words = text::count_words(long_book.value().full_text);
    EXPECT_GT(words, 18000u);
    EXPECT_LT(words, 20000u);
}

TEST(Corpus, ScrivenerProjectsOfBothLayoutsRead) {
    REQUIRE_CORPUS();
    // The scene counts are exact, so a change in which project documents become scenes shows up
    // here.
    struct Case {
        std::string folder;
        std::size_t scenes;
    } cases[] = {
        {"scrivener/scriv1_win_academic-template/scrivener-academic-writing-template.scriv", 12},
        {"scrivener/scriv3_win_LeanpubMetaMarkdown_template/LeanpubMetaMarkdown.scriv", 1},
        // Most of this project's text is in its folders' own documents.
        {"scrivener/scriv3_win_LeanpubWithScrivener/LeanpubWithScrivener.scriv", 26},
        {"scrivener/scriv3_win_thesis-example/thesis-example.scriv", 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        auto result = parse(c.folder);
        ASSERT_FALSE(result.is_error()) << result.error();
        const ParsedManuscript& book = result.value();
        EXPECT_EQ(book.file_format, "scriv");
        EXPECT_EQ(book.scenes.size(), c.scenes);
        expect_consistent(book);
        for (const auto& scene : book.scenes) {
            // No RTF may leak into the text: no escapes, no replacement characters.
            EXPECT_EQ(scene.content.find("\\'"), std::string::npos);
            EXPECT_EQ(scene.content.find("\\u8"), std::string::npos);
            EXPECT_EQ(scene.content.find("\\par"), std::string::npos);
            EXPECT_EQ(scene.content.find("\xEF\xBF\xBD"), std::string::npos);
        }
    }
    // Picks the third row of the table by index, so the order of the rows matters to the checks
    // below.
    auto leanpub = parse(cases[2].folder);
    ASSERT_FALSE(leanpub.is_error());
    // cp1252 quotes written as \'93 \'94 come out as curly quotes.
    EXPECT_NE(leanpub.value().full_text.find("\u201cLeanpub\u201d"), std::string::npos);
    EXPECT_EQ(leanpub.value().scenes[0].title, "Leanpub");
    EXPECT_EQ(leanpub.value().scenes[0].scene_number, 1u);
    // A lower bound on the words shows that the text held by the folders themselves was read too.
    EXPECT_GT(text::count_words(leanpub.value().full_text), 4500u);
}

}  // namespace
}  // namespace quorvel::parser
