// The paragraph pass over word/document.xml.
//
// A paragraph's text is the exact concatenation of its w:t contents (runs split words anywhere,
// so nothing is trimmed or joined with spaces here), plus a tab for w:tab and a line feed for
// w:br and w:cr. A page break splits the paragraph: the text before the first break is body of
// the scene it ends, whatever it says, and what follows is a new paragraph that begins with the
// break. Paragraphs nested in others (text boxes) are read on a stack of at most
// MAX_OPEN_PARAGRAPHS, and the outer one resumes after them; the mc:Fallback copy of alternate
// content is skipped so its text is not read twice. Runs inside w:moveFrom (the old place of
// text moved with tracked changes, whose new place w:moveTo also holds it) and ruby readings
// (w:rt, printed above the base text) give nothing, as deleted text gives nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parser/xml_reader.hpp"

namespace quorvel::parser {

inline constexpr std::size_t MAX_OPEN_PARAGRAPHS = 256;

struct DocxParagraph {
    std::string text;
    std::optional<std::string> style;  // the last w:pStyle's w:val
    bool page_break = false;           // the paragraph begins at a page break
    bool body_only = false;            // text before a page break: body, never a heading
};

class DocxParagraphReader final : public XmlHandler {
public:
    // Each finished paragraph goes to `on_paragraph`, in document order; the reference is valid
    // only during the call. Paragraphs still open at the end are dropped.
    using Sink = std::function<void(const DocxParagraph&)>;
    explicit DocxParagraphReader(Sink on_paragraph) : m_on_paragraph(std::move(on_paragraph)) {}

    void on_start(std::string_view name, const char** attributes, bool empty) override;
    void on_end(std::string_view name, bool empty) override;
    void on_text(std::string_view text) override;

private:
    struct OpenParagraph {
        DocxParagraph paragraph;
        std::optional<std::string> style;
        int properties_depth = 0;  // inside w:pPr, where w:tab declares tab stops
        int change_depth = 0;      // inside w:pPrChange, the properties before a tracked change
    };

    void break_page(OpenParagraph& open);

    Sink m_on_paragraph;
    // Open paragraphs are m_open[0, m_depth); the slots above are kept to reuse their buffers.
    std::vector<OpenParagraph> m_open;
    std::size_t m_depth = 0;
    int m_fallback_depth = 0;
    int m_skipped_depth = 0;  // inside w:moveFrom or w:rt
    bool m_in_text = false;
};

}  // namespace quorvel::parser
