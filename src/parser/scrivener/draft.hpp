// The draft walk: folders below the draft become chapters and text documents become scenes, in
// binder order. Every folder at any depth counts as a chapter; a text before the first folder
// has no chapter number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "parser/scrivener/binder.hpp"

namespace quorvel::parser {

struct DraftEntry {
    std::string id;
    std::string title;                    // trimmed
    std::optional<std::string> synopsis;  // trimmed, never empty
    std::optional<uint32_t> chapter_number;
    uint32_t scene_number = 0;
};

// Empty when the binder has no draft folder.
std::vector<DraftEntry> walk_draft(const std::vector<BinderItem>& items);

}  // namespace quorvel::parser
