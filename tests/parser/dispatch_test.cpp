/*
 * Checks how a path alone decides which reader gets a manuscript and what title the book receives.
 * Two tests compare path_extension and title_from_path with tables of paths; the others call
 * parse_manuscript_file and tell from the error or the result which reader answered.
 */
#include <gtest/gtest.h>

#include "parser/parse_manuscript_file.hpp"
#include "parser/source_file.hpp"
#include "support/temp_dir.hpp"
#include "support/zip_writer.hpp"

namespace quorvel::parser {
namespace {

const std::string NOT_A_PROJECT =
    " is not a directory \u2014 only .scriv packages (macOS) are supported";

TEST(Dispatch, ExtensionIsTheTextAfterTheLastDotOfTheFinalComponent) {
    // An empty optional means no extension, which differs from the empty one of "Novel.". A
    // leading dot, a dot in a parent folder and bytes that are not UTF-8 give none; trailing
    // slashes are ignored and the case is kept.
    struct Case {
        std::string_view path;
        std::optional<std::string_view> extension;
    } cases[] = {
        {"Novel.docx", "docx"}, {"/a/b/Novel.scriv/", "scriv"},
        {"/a/b.c/Novel", {}},   {".docx", {}},
        {"dir/.docx", {}},      {"..", {}},
        {"Novel.", ""},         {"a.tar.DOCX", "DOCX"},
        {"x.sc\xffriv", {}},    {"My Novel.scriv//", "scriv"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(path_extension(c.path), c.extension) << c.path;
}

TEST(Dispatch, UnknownExtensionsAreRefusedWithThePath) {
    // "DOCX" and "Scriv" are refused because the extension is matched with its case.
    for (std::string path : {"Novel.DOCX", "Novel.Scriv", ".docx", "Novel", "Novel.txt",
                             "/tmp/Novel.", "bad\xff.doc"}) {
        auto result = parse_manuscript_file(path);
        ASSERT_TRUE(result.is_error()) << path;
        // The bad byte is shown as U+FFFD, which keeps the message valid UTF-8. Other paths appear
        // unchanged.
        std::string shown = path == "bad\xff.doc" ? "bad\ufffd.doc" : path;
        EXPECT_EQ(result.error(), "Unsupported file format: " + shown);
    }
}

TEST(Dispatch, ExtensionChoosesTheReaderWhateverThePathHolds) {
    testing::TempDir dir;
    // A folder named .docx reaches the Word reader, which cannot open it as a file.
    std::filesystem::create_directory(dir.path() / "Notes.docx");
    auto folder = parse_manuscript_file((dir.path() / "Notes.docx").string());
    ASSERT_TRUE(folder.is_error());
    // The system's text for reading a folder as a file shows that the Word reader was chosen.
    EXPECT_NE(folder.error().find("Is a directory"), std::string::npos) << folder.error();

    // A file named .scriv reaches the Scrivener reader, which wants a folder.
    std::string file = (dir.path() / "Novel.scriv").string();
    testing::write_file(file, "not a folder");
    auto not_folder = parse_manuscript_file(file);
    ASSERT_TRUE(not_folder.is_error());
    EXPECT_EQ(not_folder.error(), file + NOT_A_PROJECT);

    // A trailing separator still names a Scrivener project.
    std::string missing = (dir.path() / "Missing.scriv/").string();
    auto trailing = parse_manuscript_file(missing);
    ASSERT_TRUE(trailing.is_error());
    // The slash is kept in the message, and a missing project gets the same text as a plain file.
    EXPECT_EQ(trailing.error(), missing + NOT_A_PROJECT);

    std::string docx = (dir.path() / "Tale.docx").string();
    testing::write_file(
        docx, testing::make_docx(testing::word_document(testing::word_paragraph({"Once."}))));
    auto word = parse_manuscript_file(docx);
    ASSERT_FALSE(word.is_error()) << word.error();
    EXPECT_EQ(word.value().file_format, "docx");
    EXPECT_EQ(word.value().title, "Tale");
}

TEST(Dispatch, TitleIsTheFileNameWithoutItsLastExtension) {
    // Only the last extension is dropped. A name that is not UTF-8 and a path without a final
    // component both fall back to "Untitled".
    struct Case {
        std::string_view path;
        std::string_view title;
    } cases[] = {
        {"/x/My Novel.scriv", "My Novel"},
        {"/x/My Novel.scriv/", "My Novel"},
        {"a.b.docx", "a.b"},
        {"/x/\xff.docx", "Untitled"},
        {"/", "Untitled"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(title_from_path(c.path), c.title) << c.path;
}

}  // namespace
}  // namespace quorvel::parser
