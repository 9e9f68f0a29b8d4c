// The binder of a Scrivener project file (.scrivx): its items in document order, and the author.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.hpp"

namespace quorvel::parser {

// Deeper binders are refused, so the stack of open items stays small.
inline constexpr std::size_t MAX_OPEN_BINDER_ITEMS = 256;

struct BinderItem {
    std::string id;         // the identifier attribute, raw; empty when absent
    std::string item_type;  // "DraftFolder", "Folder", "Text", ...; empty when absent
    std::string title;
    std::optional<std::string> synopsis;
    std::optional<std::string> parent_id;  // absent at the top level
};

struct ScrivenerBinder {
    std::vector<BinderItem> items;
    // The trimmed text of the first Author element, when it has any.
    std::optional<std::string> author;
};

// One pass over the project file; `id_attribute` is "UUID" or "ID" by the project's layout.
// Fails with the XML reader's error.
Result<ScrivenerBinder> read_scrivener_binder(std::string_view xml, std::string_view id_attribute);

}  // namespace quorvel::parser
