/*
 * Lists of paragraphs are handed to DocxSceneBuilder and the finished scenes compared. Small
 * helpers make the paragraph kinds: plain body, styled, page break, and text that stands before a
 * break. The paragraphs go in one by one in document order and finish() comes last, because
 * numbers and scene borders depend on what came earlier.
 */
#include <gtest/gtest.h>

#include "parser/docx/scene_pass.hpp"

namespace quorvel::parser {
namespace {

// An empty chapter or scene means that the builder must leave the number unset, which is not the
// same as 0.
struct Expected {
    std::optional<std::string> title;
    std::string content;
    std::optional<uint32_t> chapter;
    std::optional<uint32_t> scene;
};

DocxParagraph body(std::string text) {
    return {std::move(text), std::nullopt, false};
}
DocxParagraph styled(std::string text, std::string style) {
    return {std::move(text), std::move(style), false};
}
// The third field marks a page break; text given with it becomes the title of the scene that the
// break opens.
DocxParagraph page(std::string text = "") {
    return {std::move(text), std::nullopt, true};
}
// The text before a page break inside a paragraph.
DocxParagraph before_break(std::string text, std::string style = "") {
    DocxParagraph paragraph{std::move(text), std::nullopt, false};
    // An empty argument means no style at all, not a style with an empty name.
    if (!style.empty())
        paragraph.style = std::move(style);
    // Keeps the text from being read as a heading, by its words or by its style: "Scene 4 ends
    // here." in Heading1 stays content.
    paragraph.body_only = true;
    return paragraph;
}

std::vector<ParsedScene> build_docx_scenes(const std::vector<DocxParagraph>& paragraphs) {
    DocxSceneBuilder builder;
    for (const auto& paragraph : paragraphs)
        builder.add(paragraph);
    return builder.finish();
}

void expect_scenes(const std::vector<DocxParagraph>& paragraphs,
                   const std::vector<Expected>& expected, const std::string& label) {
    SCOPED_TRACE(label);
    auto scenes = build_docx_scenes(paragraphs);
    // A failed ASSERT leaves this helper at once, so the loop below cannot index past the shorter
    // list.
    ASSERT_EQ(scenes.size(), expected.size());
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scenes[i].title, expected[i].title);
        EXPECT_EQ(scenes[i].content, expected[i].content);
        EXPECT_EQ(scenes[i].chapter_number, expected[i].chapter);
        EXPECT_EQ(scenes[i].scene_number, expected[i].scene);
        // The position counts from 0 through the whole book, while scene numbers start again at 1
        // in each chapter.
        EXPECT_EQ(scenes[i].position, i);
        EXPECT_EQ(scenes[i].synopsis, std::nullopt);
    }
}

// In the longest case "Prologue" gets 1, "Interlude" 2, "Chapter 9" its own 9, and the empty
// heading after it 10. Text before a first chapter heading stays unnumbered, but text before a
// first page break becomes chapter 1. A page that holds only blanks opens no chapter of its own. A
// heading with no text under it still gives a scene, so that its title is kept.
TEST(ScenePass, Structures) {
    struct Case {
        std::string label;
        std::vector<DocxParagraph> paragraphs;
        std::vector<Expected> scenes;
    } cases[] = {
        {"body only is one scene without numbers",
         {body(" One. "), body(""), body("Two.")},
         {{{}, "One.\nTwo.", {}, {}}}},
        {"page breaks number scenes as chapters",
         {body("A"), page(), body("B")},
         {{{}, "A", 1, 1}, {{}, "B", 2, 1}}},
        {"heading styles and scene text",
         {styled("Chapter 1", "Heading1"), body("a"), body("Scene 2"), body("b")},
         {{"Chapter 1", "a", 1, 1}, {"Scene 2", "b", 1, 2}}},
        {"chapter heading straight before a scene break",
         {styled("Chapter 5", "Heading1"), styled("", "Heading2"), body("x")},
         {{"Chapter 5", "", 5, 1}, {{}, "x", 5, 2}}},
        {"textual chapter heading keeps its number",
         {body("Chapter 12: Homecoming"), body("home")},
         {{"Chapter 12: Homecoming", "home", 12, 1}}},
        {"unnumbered chapters count up from the previous chapter",
         {styled("Prologue", "Heading1"), body("p"), body("Scene 2"), body("q"),
          styled("Interlude", "heading1"), body("r"), body("Chapter 9"), body("s"), styled("", "1"),
          body("t")},
         {{"Prologue", "p", 1, 1},
          {"Scene 2", "q", 1, 2},
          {"Interlude", "r", 2, 1},
          {"Chapter 9", "s", 9, 1},
          {{}, "t", 10, 1}}},
        {"a page break paragraph with text is a titled scene break",
         {body("a"), page("Later that night"), body("b")},
         {{{}, "a", 1, 1}, {"Later that night", "b", 2, 1}}},
        {"other styles and words stay body",
         {styled("Chapter One", "Title"), styled("x", "heading 1"), body("Chapter Introduction"),
          body("Parte de la culpa fue suya.")},
         {{{}, "Chapter One\nx\nChapter Introduction\nParte de la culpa fue suya.", {}, {}}}},
        {"a heading too large for a number falls back",
         {body("one"), styled("Chapter 99999999999", "Heading1"), body("two")},
         {{{}, "one", {}, {}}, {"Chapter 99999999999", "two", 1, 1}}},
        {"no text gives one empty scene",
         {body(""), page(), styled("", "Normal")},
         {{{}, "", {}, {}}}},
        {"text before a page break is body of the scene it ends, whatever it says",
         {body("a"), before_break("Chapter 3 was the hardest to write."), page(),
          before_break("Scene 4 ends here.", "Heading1"), page(), before_break("  "), page(),
          body("b")},
         {{{}, "a\nChapter 3 was the hardest to write.", 1, 1},
          {{}, "Scene 4 ends here.", 2, 1},
          {{}, "b", 3, 1}}},
        {"empty Heading2 before any text opens nothing",
         {styled("", "Heading2"), body("x")},
         {{{}, "x", {}, {}}}},
    };
    for (const auto& c : cases)
        expect_scenes(c.paragraphs, c.scenes, c.label);
}

// The unnumbered "Epilogue" would be 4294967295 + 1, which wraps to 0 in 32 bits; the number has
// to stay at the maximum.
TEST(ScenePass, FallbackChapterNumberSaturates) {
    auto scenes = build_docx_scenes(
        {body("Chapter 4294967295"), body("a"), styled("Epilogue", "Heading1"), body("b")});
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1].chapter_number, 4294967295u);
}

// Runs of blanks and tabs count as one gap, so "one  two\tthree" is three words, and the count
// starts afresh with the next scene.
TEST(ScenePass, WordCountsFollowTheContent) {
    auto scenes = build_docx_scenes({body("one  two\tthree"), page(), body("four")});
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0].word_count, 3u);
    EXPECT_EQ(scenes[1].word_count, 1u);
}

}  // namespace
}  // namespace quorvel::parser
