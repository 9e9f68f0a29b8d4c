// The scene pass: Word paragraphs in, numbered scenes out.
//
// A chapter heading is a Heading1 paragraph or a text that names a chapter number; a scene break
// is a Heading2 paragraph, a scene heading text or a paragraph that begins at a page break.
// Everything else with text is body. A heading's text never enters a scene's content: it becomes
// the title of the scene that follows it. Chapters without a number in their text get the
// previous chapter's number plus one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parser/docx/docx_paragraphs.hpp"
#include "parser/parsed_manuscript.hpp"

namespace quorvel::parser {

// Takes the paragraphs one at a time, in document order, as the reader finishes them.
class DocxSceneBuilder {
public:
    void add(const DocxParagraph& paragraph);
    // Never empty: a document without text gives one empty scene.
    std::vector<ParsedScene> finish();

private:
    void start_chapter(std::string_view text, std::optional<uint32_t> number);
    void start_scene(std::string_view text);
    void add_body(std::string_view text);
    void flush_scene();

    std::vector<ParsedScene> m_scenes;
    std::string m_content;  // the open scene's body lines so far, joined with "\n"
    bool m_has_body = false;
    std::optional<std::string> m_pending_title;
    bool m_in_chapter = false;
    uint32_t m_chapter = 0;
    uint32_t m_scene = 0;
};

}  // namespace quorvel::parser
