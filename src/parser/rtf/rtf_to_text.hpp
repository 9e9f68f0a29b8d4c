// RTF to plain text, for the documents of a Scrivener project.
//
// One forward scan with a group depth, no syntax tree. Paragraph, line and page breaks (and a
// backslash before a raw line break, as Cocoa writes them) become line feeds, \tab a tab.
// Destination groups that hold no document text (font, colour and style tables, document
// information, pictures, headers, footers, footnotes and every {\*...} group) are skipped.
// \'hh bytes and raw bytes that are not UTF-8 decode through the document's code page
// (\ansicpgN, \mac, else Windows-1252); after \uN the \uc fallback characters are dropped.
// Then every line is trimmed and runs of empty lines shrink to one. Any input gives some text.
#pragma once

#include <string>
#include <string_view>

namespace quorvel::parser {

std::string rtf_to_text(std::string_view rtf);

}  // namespace quorvel::parser
