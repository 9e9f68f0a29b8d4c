// The scene pass: Word paragraphs in, numbered scenes out.
//
// A chapter heading is a Heading1 paragraph or a text that names a chapter number; a scene break
// is a Heading2 paragraph, a scene heading text or a paragraph that begins at a page break.
// Everything else with text is body. A heading's text never enters a scene's content: it becomes
// the title of the scene that follows it. Chapters without a number in their text get the
// previous chapter's number plus one.
#pragma once

#include <vector>

#include "parser/docx/docx_paragraphs.hpp"
#include "parser/parsed_manuscript.hpp"

namespace quorvel::parser {

// Never empty: a document without text gives one empty scene.
std::vector<ParsedScene> build_docx_scenes(const std::vector<DocxParagraph>& paragraphs);

}  // namespace quorvel::parser
