// The paragraph pass over word/document.xml.
//
// A paragraph's text is the exact concatenation of its w:t contents (runs split words anywhere,
// so nothing is trimmed or joined with spaces here), plus a tab for w:tab and a line feed for
// w:br and w:cr. A page break splits the paragraph: the text before the first break is body of
// the scene it ends, whatever it says, and what follows is a new paragraph that begins with the
// break. Paragraphs nested
// in others (text boxes) are read on a stack and the outer one resumes after them; the
// mc:Fallback copy of alternate content is skipped so its text is not read twice.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parser/xml_reader.hpp"

namespace quorvel::parser {

struct DocxParagraph {
    std::string text;
    std::optional<std::string> style;  // the last w:pStyle's w:val
    bool page_break = false;           // the paragraph begins at a page break
    bool body_only = false;            // text before a page break: body, never a heading
};

class DocxParagraphReader final : public XmlHandler {
public:
    void on_start(std::string_view name, const char** attributes, bool empty) override;
    void on_end(std::string_view name, bool empty) override;
    void on_text(std::string_view text) override;

    // The finished paragraphs in document order; paragraphs still open are dropped.
    std::vector<DocxParagraph> take_paragraphs() { return std::move(m_paragraphs); }

private:
    struct OpenParagraph {
        DocxParagraph paragraph;
        std::optional<std::string> style;
        int properties_depth = 0;  // inside w:pPr, where w:tab declares tab stops
        int change_depth = 0;      // inside w:pPrChange, the properties before a tracked change
    };

    void break_page(OpenParagraph& open);

    std::vector<OpenParagraph> m_open;
    std::vector<DocxParagraph> m_paragraphs;
    int m_fallback_depth = 0;
    bool m_in_text = false;
};

}  // namespace quorvel::parser
