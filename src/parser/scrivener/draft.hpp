// The draft walk: folders below the draft become chapters and text documents become scenes, in
// binder order. Every folder at any depth counts as a chapter; a text before the first folder
// has no chapter number. Folders are listed too, before their children, since some projects
// keep a chapter's text in the folder's own document.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "parser/scrivener/binder.hpp"

namespace quorvel::parser {

enum class DraftKind { Text, Folder };

struct DraftEntry {
    DraftKind kind = DraftKind::Text;
    std::string id;
    std::string title;                       // trimmed
    std::optional<std::string> synopsis;     // trimmed, never empty
    std::optional<uint32_t> chapter_number;  // a folder's is the chapter it starts
    uint32_t scene_number = 0;  // a text's number among the texts of its chapter; 0 for a folder
};

// Empty when the binder has no draft folder.
std::vector<DraftEntry> walk_draft(const std::vector<BinderItem>& items);

}  // namespace quorvel::parser
