/*
 * Turns a stream of paragraphs into scenes with a small state machine. add() classifies each
 * paragraph; a heading or break first flushes the scene collected so far, then sets the number and
 * pending title for the next one, and body text gathers in between. finish() comes last and once,
 * since it flushes the final scene and moves the list out.
 */
#include "parser/docx/scene_pass.hpp"

#include <limits>
#include <optional>
#include <string>

#include "parser/docx/headings.hpp"
#include "text/white_space.hpp"

namespace quorvel::parser {

namespace {

enum class HeadingKind { None, Chapter, Scene };

HeadingKind style_kind(const std::optional<std::string>& style) {
    if (!style)
        return HeadingKind::None;
    if (*style == "Heading1" || *style == "heading1" || *style == "1")
        return HeadingKind::Chapter;
    if (*style == "Heading2" || *style == "heading2" || *style == "2")
        return HeadingKind::Scene;
    return HeadingKind::None;
}

// Makes a copy, because the view points into a paragraph that is valid only during add(). An empty
// heading gives no title rather than an empty one.
std::optional<std::string> title_of(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    return std::string(text);
}

}  // namespace

void DocxSceneBuilder::add(const DocxParagraph& paragraph) {
    std::string_view text = text::trim(paragraph.text);
    HeadingKind style = style_kind(paragraph.style);
    if (paragraph.body_only) {
        if (!text.empty())
            add_body(text);
        return;
    }
    if (text.empty()) {
        if (style == HeadingKind::Chapter)
            start_chapter(text, std::nullopt);
        else if (style == HeadingKind::Scene || paragraph.page_break)
            start_scene(text);
        return;
    }
    if (style == HeadingKind::Chapter) {
        start_chapter(text, parse_chapter_number(text));
        return;
    }
    // Tested before scene styles and page breaks, so "Chapter 3" in Heading2 opens chapter 3 and
    // not a scene.
    if (auto number = parse_chapter_number(text)) {
        start_chapter(text, number);
        return;
    }
    if (style == HeadingKind::Scene || paragraph.page_break || is_scene_heading(text)) {
        start_scene(text);
        return;
    }
    add_body(text);
}

std::vector<ParsedScene> DocxSceneBuilder::finish() {
    flush_scene();
    if (m_scenes.empty()) {
        m_scenes.emplace_back();
        return std::move(m_scenes);
    }
    bool any_chapter = false;
    for (const auto& scene : m_scenes)
        any_chapter = any_chapter || scene.chapter_number.has_value();
    // Without chapters, several scenes become a chapter each: three scenes get chapters 1, 2 and
    // 3, all with scene number 1. A single scene stays unnumbered.
    if (m_scenes.size() > 1 && !any_chapter) {
        for (std::size_t i = 0; i < m_scenes.size(); ++i) {
            m_scenes[i].chapter_number = static_cast<uint32_t>(
                std::min<std::size_t>(i + 1, std::numeric_limits<uint32_t>::max()));
            m_scenes[i].scene_number = 1;
        }
    }
    return std::move(m_scenes);
}

void DocxSceneBuilder::start_chapter(std::string_view text, std::optional<uint32_t> number) {
    flush_scene();
    // An unnumbered chapter after chapter 7 becomes 8, and one that opens the document becomes 1.
    // At the largest value the number repeats instead of wrapping to 0.
    if (!number) {
        uint32_t previous = m_in_chapter ? m_chapter : 0;
        number = previous == std::numeric_limits<uint32_t>::max() ? previous : previous + 1;
    }
    m_chapter = *number;
    m_in_chapter = true;
    m_scene = 1;
    m_pending_title = title_of(text);
}

void DocxSceneBuilder::start_scene(std::string_view text) {
    flush_scene();
    if (m_scene < std::numeric_limits<uint32_t>::max())
        ++m_scene;
    m_pending_title = title_of(text);
}

void DocxSceneBuilder::add_body(std::string_view text) {
    if (m_has_body)
        m_content += '\n';
    m_content += text;
    m_has_body = true;
}

void DocxSceneBuilder::flush_scene() {
    if (!m_has_body && !m_pending_title)
        return;
    ParsedScene scene;
    scene.content = std::move(m_content);
    m_content.clear();
    m_has_body = false;
    scene.title = std::move(m_pending_title);
    // A moved-from optional still holds a value, so without the reset the next flush would see a
    // title and add a scene for it.
    m_pending_title.reset();
    if (m_in_chapter) {
        scene.chapter_number = m_chapter;
        scene.scene_number = m_scene;
    }
    scene.position = m_scenes.size();
    scene.word_count = static_cast<uint32_t>(std::min<std::size_t>(
        text::count_words(scene.content), std::numeric_limits<uint32_t>::max()));
    m_scenes.push_back(std::move(scene));
}

}  // namespace quorvel::parser
