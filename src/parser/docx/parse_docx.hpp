// Reading a Word document (.docx) into a ParsedManuscript.
//
// Only word/document.xml is read: it is streamed out of the ZIP container straight into the XML
// parser (one pass, nothing held but the paragraphs), then the scene pass numbers chapters and
// scenes. Styles, headers, notes and properties are not read, so there is never an author or a
// cast.
#pragma once

#include <string>

#include "parser/parsed_manuscript.hpp"
#include "util/result.hpp"

namespace quorvel::parser {

Result<ParsedManuscript> parse_docx(const std::string& path);

}  // namespace quorvel::parser
