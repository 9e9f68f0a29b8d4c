/*
 * Hands a path to one of two readers by its extension and returns that reader's result, errors
 * included.
 */
#include "parser/parse_manuscript_file.hpp"

#include "parser/docx/parse_docx.hpp"
#include "parser/scrivener/parse_scrivener_project.hpp"
#include "parser/source_file.hpp"
#include "text/utf8.hpp"

namespace quorvel::parser {

Result<ParsedManuscript> parse_manuscript_file(const std::string& path) {
    std::optional<std::string_view> extension = path_extension(path);
    // A missing extension is an empty optional, which equals no string, so such a path ends in the
    // error.
    if (extension == "docx")
        return parse_docx(path);
    if (extension == "scriv")
        return parse_scrivener_project(path);
    return Error("Unsupported file format: " + text::to_utf8_lossy(path));
}

}  // namespace quorvel::parser
