// Choosing a source reader by the path's extension.
#pragma once

#include <string>

#include "parser/parsed_manuscript.hpp"
#include "util/result.hpp"

namespace quorvel::parser {

// Reads a Word document (".docx", a file) or a Scrivener project (".scriv", a folder). The
// extension is compared exactly, with case; any other fails with "Unsupported file format: {}".
Result<ParsedManuscript> parse_manuscript_file(const std::string& path);

}  // namespace quorvel::parser
