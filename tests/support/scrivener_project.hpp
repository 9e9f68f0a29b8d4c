// Writes small Scrivener projects (the "Files/Data/<UUID>/content.rtf" layout) for tests and
// benchmarks. Uses nothing but the standard library, so a benchmark can build it too.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorvel::testing {

struct ProjectScene {
    std::string title;
    std::string text;  // UTF-8; "\n" separates paragraphs
};

struct ProjectChapter {
    std::string title;
    std::vector<ProjectScene> scenes;
};

struct ProjectCharacter {
    std::string name;
    std::string sheet;  // the character document's text, e.g. "Role: mentor\nAliases: Bob"
};

struct ScrivenerProjectSpec {
    std::string author;
    std::vector<ProjectChapter> chapters;
    std::vector<ProjectCharacter> characters;  // written into a folder titled "Characters"
};

// Creates `folder` (whose name should end in ".scriv") with its project file and documents.
void write_scrivener_project(const std::filesystem::path& folder, const ScrivenerProjectSpec& spec);

// Plain UTF-8 text as an RTF document.
std::string rtf_document(const std::string& text);

}  // namespace quorvel::testing
