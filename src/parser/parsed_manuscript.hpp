// What a source reader gives the import: the manuscript's structure, its text and its cast.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::parser {

struct ParsedScene {
    std::string content;                  // paragraphs or lines joined with "\n"
    std::optional<std::string> title;     // never empty
    std::optional<std::string> synopsis;  // Scrivener only; never empty
    std::optional<uint32_t> chapter_number;
    std::optional<uint32_t> scene_number;
    uint64_t position = 0;  // index in the scene list
    uint32_t word_count = 0;
};

struct ParsedCharacter {
    std::string name;  // trimmed, never empty
    std::optional<std::string> archetype;
    std::optional<std::string> aliases;  // raw text, split on commas by the import
};

struct ParsedManuscript {
    std::string title;
    std::optional<std::string> author;
    std::string file_format;  // "docx" or "scriv"
    std::vector<ParsedScene> scenes;
    std::vector<ParsedCharacter> characters;
    std::string full_text;  // scene contents joined with "\n"
};

}  // namespace quorvel::parser
