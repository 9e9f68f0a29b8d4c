/*
 * Finds the cast in the binder and reads role and alias lines from character documents. The folder
 * is picked by its title, its direct text children become entries, and each document's text is
 * then scanned line by line for known markers. Matching is done on lower-cased text, while the
 * values returned are cut from the text as written, so their capitals survive. The name and marker
 * tables must therefore hold lower-case entries.
 */
#include "parser/scrivener/characters.hpp"

#include <utility>

#include "parser/manuscript_text.hpp"
#include "text/case_map.hpp"
#include "text/char_class.hpp"
#include "text/utf8.hpp"
#include "text/white_space.hpp"

namespace quorvel::parser {

namespace {

// Compared with the whole lower-cased title: "Characters" matches, "Main Characters" does not.
constexpr std::string_view CHARACTER_FOLDER_NAMES[] = {
    "character",
    "characters",
    "personaje",
    "personajes",
    "personnage",
    "personnages",
    "personaggi",
    "personaggio",
    "charakter",
    "charaktere",
    "\u4eba\u7269",
    "\uc778\ubb3c",
    "\u767b\u5834\u4eba\u7269",
    "\u043f\u0435\u0440\u0441\u043e\u043d\u0430\u0436",
    "\u043f\u0435\u0440\u0441\u043e\u043d\u0430\u0436\u0438",
    "\u30ad\u30e3\u30e9\u30af\u30bf\u30fc",
};

// The order counts only within one line, since an earlier line wins over an earlier marker. The
// colon is part of each marker, so the word alone in running text does not match. The list is
// built on first use and then shared.
const std::vector<std::string_view>& archetype_prefixes() {
    static const std::vector<std::string_view> prefixes = {
        "archetype:",    "role:",         "r\u00f4le:",          "tipo:",
        "ruolo:",        "rolle:",        "\u0442\u0438\u043f:", "\u5f79\u5272:",
        "\uc5ed\ud560:", "\u7c7b\u578b:",
    };
    return prefixes;
}

const std::vector<std::string_view>& alias_prefixes() {
    static const std::vector<std::string_view> prefixes = {
        "aliases:",
        "alias:",
        "also known as:",
        "aka:",
        "tambi\u00e9n conocido como:",
        "aussi connu comme:",
        "aliase:",
        "\u043f\u0441\u0435\u0432\u0434\u043e\u043d\u0438\u043c:",
        "\ubcc4\uba85:",
        "\u522b\u540d:",
        "\u5225\u540d:",
    };
    return prefixes;
}

// Where the text after a marker that ends at `lowered_end` of the lower-cased line begins in the
// line as written. A marker that ends inside a character's multi-character lower case ends after
// that character.
std::size_t original_end(const text::LoweredText& lowered, std::string_view line,
                         std::size_t lowered_end) {
    // A marker that closes the line has no following position to look up, so the value after it is
    // empty.
    if (lowered_end >= lowered.lower.size())
        return line.size();
    // Lower-casing can change byte lengths, so an offset in the lowered text is mapped back
    // instead of being used on the line directly.
    std::size_t origin = lowered.origin[lowered_end];
    if (lowered.starts[lowered_end])
        return origin;
    std::size_t length;
    text::decode_utf8(line, origin, length);
    return origin + length;
}

}  // namespace

// The pointer refers into `items`, so it is valid only while that vector is alive and unchanged.
// Null means no folder matched.
const BinderItem* find_characters_folder(const std::vector<BinderItem>& items) {
    for (const auto& item : items) {
        if (item.item_type != "Folder")
            continue;
        std::string lowered = text::to_lower(item.title);
        for (auto name : CHARACTER_FOLDER_NAMES) {
            if (lowered == name)
                return &item;
        }
    }
    return nullptr;
}

std::vector<CharacterEntry> find_character_documents(const std::vector<BinderItem>& items,
                                                     std::string_view folder_id) {
    std::vector<CharacterEntry> entries;
    for (const auto& item : items) {
        // A top-level item has no parent id, and an absent optional compares unequal to any folder
        // id, so it is skipped here too.
        if (item.item_type != "Text" || item.parent_id != folder_id)
            continue;
        std::string_view name = text::trim(item.title);
        if (!name.empty())
            entries.push_back({item.id, std::string(name)});
    }
    return entries;
}

namespace {

// The first non-empty trimmed value after any of `markers` (tried in order for each line in
// order), found through the lower-cased line and cut from the line as written.
std::optional<std::string> find_marker_value(const std::vector<std::string_view>& lines,
                                             const std::vector<std::string_view>& markers) {
    for (auto line : lines) {
        text::LoweredText lowered = text::to_lower_traced(line);
        for (auto marker : markers) {
            std::size_t at = lowered.lower.find(marker);
            if (at == std::string::npos)
                continue;
            // For "Role: mentor" the marker "role:" is found at 0 and ends at 5, so the value is
            // cut from " mentor" and trimmed to "mentor".
            std::size_t start = original_end(lowered, line, at + marker.size());
            std::string_view value = text::trim(line.substr(start));
            // A marker with nothing after it does not end the search; the remaining markers and
            // lines are still tried.
            if (!value.empty())
                return std::string(value);
        }
    }
    return std::nullopt;
}

}  // namespace

ParsedCharacter character_from_text(std::string name, std::string_view text) {
    std::vector<std::string_view> lines = split_lines(text);
    ParsedCharacter character;
    character.name = std::move(name);
    if (auto role = find_marker_value(lines, archetype_prefixes())) {
        // The role is never empty here, so there is a first character to decode. Only that one is
        // upper-cased, and the rest is appended from its byte length on: "mentor" becomes
        // "Mentor".
        std::size_t length;
        char32_t first = text::decode_utf8(*role, 0, length);
        std::string archetype;
        text::append_upper(first, archetype);
        archetype.append(*role, length);
        character.archetype = std::move(archetype);
    }
    // The aliases stay one string, such as "Bob, Bobby"; they are not split here.
    character.aliases = find_marker_value(lines, alias_prefixes());
    return character;
}

}  // namespace quorvel::parser
