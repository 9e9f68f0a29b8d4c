// Reading files inside a Scrivener project folder.
//
// The folder the user picked is followed once, if it is a link; inside it nothing is followed:
// a link, a FIFO or a device where a document should be is treated as a missing document, and
// identifiers from the binder are used only as one plain name, so nothing outside the project
// can be read.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parser/source_file.hpp"
#include "util/result.hpp"

namespace quorvel::parser {

enum class ScrivenerLayout {
    Data,  // Files/Data/<UUID>/content.rtf and synopsis.txt (Scrivener 3)
    Docs,  // Files/Docs/<ID>.rtf with the synopsis in the binder (older projects)
};

// Whether a binder identifier can name a document: not empty, not "." or "..", and without
// "/", "\" or ":".
bool is_plain_identifier(std::string_view id);

// The document's path relative to the project folder, or nothing for an identifier that names
// no document.
std::optional<std::filesystem::path> scrivener_document_path(std::string_view id,
                                                             ScrivenerLayout layout);

class ProjectFolder {
public:
    // Fails with "{} is not a directory — only .scriv packages (macOS) are supported".
    static Result<ProjectFolder> open(const std::string& path);

    const std::string& path() const { return m_path; }

    // The name of the first regular file whose extension is exactly "scrivx", in listing order.
    Result<std::optional<std::string>> find_project_file() const;

    // Whether `relative` is a folder inside the project (links not followed).
    bool has_folder(const std::filesystem::path& relative) const;

    // The bytes of the regular file at `relative`, or nothing when it is missing, a link or a
    // special file. Other failures (no access, too large) are errors.
    Result<std::optional<std::string>> read_file(const std::filesystem::path& relative) const;

private:
    ProjectFolder(std::string path, FileDescriptor folder)
        : m_path(std::move(path)), m_folder(std::move(folder)) {}

    std::string m_path;
    FileDescriptor m_folder;
};

}  // namespace quorvel::parser
