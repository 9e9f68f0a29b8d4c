// The cast a Scrivener project declares: the text documents directly inside a folder titled
// "Characters" (or its name in one of the supported languages), each possibly naming a role
// ("Role: mentor") and aliases ("Aliases: Bob, Bobby") anywhere in a line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parser/parsed_manuscript.hpp"
#include "parser/scrivener/binder.hpp"

namespace quorvel::parser {

struct CharacterEntry {
    std::string id;
    std::string name;  // trimmed title, never empty
};

// The first folder whose lower-cased title is one of the characters folder names.
const BinderItem* find_characters_folder(const std::vector<BinderItem>& items);

// The folder's direct Text children with a non-empty trimmed title, in binder order.
std::vector<CharacterEntry> find_character_documents(const std::vector<BinderItem>& items,
                                                     std::string_view folder_id);

// The character with the role and aliases found in its document's plain text.
ParsedCharacter character_from_text(std::string name, std::string_view text);

}  // namespace quorvel::parser
