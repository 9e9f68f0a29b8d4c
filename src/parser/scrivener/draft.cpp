/*
 * Numbers the draft's contents in a single pass over the flat item list. Membership is decided by
 * parent id against a growing set of ids already known to lie below the draft, which works because
 * a parent precedes its children in the list.
 */
#include "parser/scrivener/draft.hpp"

#include <limits>
#include <unordered_set>

#include "text/white_space.hpp"

namespace quorvel::parser {

namespace {

// Stays at the maximum instead of wrapping to 0, which would read as "no chapter".
uint32_t next(uint32_t value) {
    return value == std::numeric_limits<uint32_t>::max() ? value : value + 1;
}

DraftEntry entry_for(const BinderItem& item, DraftKind kind, uint32_t chapter, uint32_t scene) {
    DraftEntry entry;
    entry.kind = kind;
    entry.id = item.id;
    entry.title = std::string(text::trim(item.title));
    if (item.synopsis) {
        std::string_view synopsis = text::trim(*item.synopsis);
        if (!synopsis.empty())
            entry.synopsis = std::string(synopsis);
    }
    // Chapter 0 means no folder has been met yet, so the number is left absent.
    if (chapter > 0)
        entry.chapter_number = chapter;
    entry.scene_number = scene;
    return entry;
}

}  // namespace

std::vector<DraftEntry> walk_draft(const std::vector<BinderItem>& items) {
    std::vector<DraftEntry> entries;
    const BinderItem* draft = nullptr;
    for (const auto& item : items) {
        if (item.item_type == "DraftFolder") {
            draft = &item;
            break;
        }
    }
    if (!draft)
        return entries;
    std::unordered_set<std::string> descendants{draft->id};
    uint32_t chapter = 0;
    uint32_t scene = 0;
    for (const auto& item : items) {
        if (item.id == draft->id || !item.parent_id || !descendants.contains(*item.parent_id))
            continue;
        // Items of other types are added too, so that their children are still reached.
        descendants.insert(item.id);
        if (item.item_type == "Folder") {
            chapter = next(chapter);
            // Folder, text, text, folder, text gives chapter and scene 1/0, 1/1, 1/2, 2/0, 2/1.
            scene = 0;
            entries.push_back(entry_for(item, DraftKind::Folder, chapter, 0));
        } else if (item.item_type == "Text") {
            scene = next(scene);
            entries.push_back(entry_for(item, DraftKind::Text, chapter, scene));
        }
    }
    return entries;
}

}  // namespace quorvel::parser
