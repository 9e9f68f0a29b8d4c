#include "parser/docx/docx_paragraphs.hpp"

namespace quorvel::parser {

namespace {

// An emptied string that keeps its capacity, so a new paragraph costs no allocation.
std::string take_cleared(std::string& text) {
    std::string buffer = std::move(text);
    buffer.clear();
    return buffer;
}

// Elements whose runs are not the document's text as it reads.
bool is_skipped(std::string_view local) {
    return local == "moveFrom" || local == "rt";
}

}  // namespace

void DocxParagraphReader::on_start(std::string_view name, const char** attributes, bool empty) {
    if (m_fallback_depth > 0) {
        ++m_fallback_depth;
        return;
    }
    std::string_view local = local_name(name);
    if (local == "p") {
        if (m_depth == MAX_OPEN_PARAGRAPHS) {
            refuse("XML error: paragraphs are nested more than " +
                   std::to_string(MAX_OPEN_PARAGRAPHS) + " levels deep");
            return;
        }
        if (m_depth == m_open.size())
            m_open.emplace_back();
        OpenParagraph& open = m_open[m_depth++];
        std::string buffer = take_cleared(open.paragraph.text);
        open = OpenParagraph{};
        open.paragraph.text = std::move(buffer);
        m_in_text = false;
        return;
    }
    if (local == "Fallback") {
        m_fallback_depth = 1;
        return;
    }
    if (is_skipped(local))
        ++m_skipped_depth;
    if (m_depth == 0 || m_skipped_depth > 0)
        return;
    OpenParagraph& open = m_open[m_depth - 1];
    if (local == "t") {
        // An empty <w:t/> holds no text and must not leave text mode on.
        m_in_text = !empty;
    } else if (local == "pPr") {
        ++open.properties_depth;
    } else if (local == "pPrChange") {
        ++open.change_depth;
    } else if (local == "pStyle") {
        // Inside a tracked formatting change the style is the one the paragraph used to have.
        if (open.change_depth > 0)
            return;
        if (auto value = xml_attribute(attributes, "w:val"))
            open.style = std::string(*value);
    } else if (open.properties_depth == 0) {
        if (local == "br") {
            if (xml_attribute(attributes, "w:type") == "page")
                break_page(open);
            else
                open.paragraph.text += '\n';
        } else if (local == "cr") {
            open.paragraph.text += '\n';
        } else if (local == "tab") {
            open.paragraph.text += '\t';
        }
    }
}

void DocxParagraphReader::on_end(std::string_view name, bool) {
    if (m_fallback_depth > 0) {
        --m_fallback_depth;
        return;
    }
    std::string_view local = local_name(name);
    if (local == "t") {
        m_in_text = false;
        return;
    }
    if (is_skipped(local)) {
        --m_skipped_depth;
        return;
    }
    if (m_depth == 0)
        return;
    OpenParagraph& open = m_open[m_depth - 1];
    if (local == "p") {
        open.paragraph.style = std::move(open.style);
        m_on_paragraph(open.paragraph);
        --m_depth;
        m_in_text = false;
    } else if (local == "pPr" && open.properties_depth > 0) {
        --open.properties_depth;
    } else if (local == "pPrChange" && open.change_depth > 0) {
        --open.change_depth;
    }
}

void DocxParagraphReader::on_text(std::string_view text) {
    if (m_in_text && m_depth > 0 && m_fallback_depth == 0 && m_skipped_depth == 0)
        m_open[m_depth - 1].paragraph.text.append(text);
}

void DocxParagraphReader::break_page(OpenParagraph& open) {
    // The text before the break belongs to the scene it ends, so it is body whatever its
    // style or wording; the style goes with the part after the last break.
    open.paragraph.body_only = !open.paragraph.page_break;
    m_on_paragraph(open.paragraph);
    std::string buffer = take_cleared(open.paragraph.text);
    open.paragraph = DocxParagraph{};
    open.paragraph.text = std::move(buffer);
    open.paragraph.page_break = true;
}

}  // namespace quorvel::parser
