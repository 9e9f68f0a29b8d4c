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

class SceneBuilder {
public:
    void add(const DocxParagraph& paragraph) {
        std::string_view text = text::trim(paragraph.text);
        HeadingKind style = style_kind(paragraph.style);
        if (paragraph.body_only) {
            if (!text.empty())
                m_body.emplace_back(text);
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
        if (auto number = parse_chapter_number(text)) {
            start_chapter(text, number);
            return;
        }
        if (style == HeadingKind::Scene || paragraph.page_break || is_scene_heading(text)) {
            start_scene(text);
            return;
        }
        m_body.emplace_back(text);
    }

    std::vector<ParsedScene> finish() {
        flush_scene();
        if (m_scenes.empty()) {
            m_scenes.emplace_back();
            return std::move(m_scenes);
        }
        bool any_chapter = false;
        for (const auto& scene : m_scenes)
            any_chapter = any_chapter || scene.chapter_number.has_value();
        if (m_scenes.size() > 1 && !any_chapter) {
            for (std::size_t i = 0; i < m_scenes.size(); ++i) {
                m_scenes[i].chapter_number = static_cast<uint32_t>(
                    std::min<std::size_t>(i + 1, std::numeric_limits<uint32_t>::max()));
                m_scenes[i].scene_number = 1;
            }
        }
        return std::move(m_scenes);
    }

private:
    void start_chapter(std::string_view text, std::optional<uint32_t> number) {
        flush_scene();
        if (!number) {
            uint32_t previous = m_in_chapter ? m_chapter : 0;
            number = previous == std::numeric_limits<uint32_t>::max() ? previous : previous + 1;
        }
        m_chapter = *number;
        m_in_chapter = true;
        m_scene = 1;
        set_title(text);
    }

    void start_scene(std::string_view text) {
        flush_scene();
        if (m_scene < std::numeric_limits<uint32_t>::max())
            ++m_scene;
        set_title(text);
    }

    void set_title(std::string_view text) {
        m_pending_title.reset();
        if (!text.empty())
            m_pending_title = std::string(text);
    }

    void flush_scene() {
        if (m_body.empty() && !m_pending_title)
            return;
        ParsedScene scene;
        std::size_t size = 0;
        for (const auto& line : m_body)
            size += line.size() + 1;
        scene.content.reserve(size);
        for (std::size_t i = 0; i < m_body.size(); ++i) {
            if (i > 0)
                scene.content += '\n';
            scene.content += m_body[i];
        }
        scene.title = std::move(m_pending_title);
        m_pending_title.reset();
        if (m_in_chapter) {
            scene.chapter_number = m_chapter;
            scene.scene_number = m_scene;
        }
        scene.position = m_scenes.size();
        scene.word_count = static_cast<uint32_t>(std::min<std::size_t>(
            text::count_words(scene.content), std::numeric_limits<uint32_t>::max()));
        m_scenes.push_back(std::move(scene));
        m_body.clear();
    }

    std::vector<ParsedScene> m_scenes;
    std::vector<std::string_view> m_body;
    std::optional<std::string> m_pending_title;
    bool m_in_chapter = false;
    uint32_t m_chapter = 0;
    uint32_t m_scene = 0;
};

}  // namespace

std::vector<ParsedScene> build_docx_scenes(const std::vector<DocxParagraph>& paragraphs) {
    SceneBuilder builder;
    for (const auto& paragraph : paragraphs)
        builder.add(paragraph);
    return builder.finish();
}

}  // namespace quorvel::parser
