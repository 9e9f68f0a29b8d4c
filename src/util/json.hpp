#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// Member order matters wherever the program writes JSON (records, request bodies), so the whole
// program uses the insertion-ordered form.
using Json = nlohmann::ordered_json;

// The member `key` of `object` when it is a JSON string; none when `object` is no object, has no
// such member or holds something else under it.
inline std::optional<std::string> string_member(const Json& object, std::string_view key) {
    if (!object.is_object())
        return std::nullopt;
    auto member = object.find(key);
    if (member == object.end() || !member->is_string())
        return std::nullopt;
    return member->get<std::string>();
}

}  // namespace quorvel
