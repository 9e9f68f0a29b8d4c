#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "util/json_fwd.hpp"

namespace quorvel {

// The deepest nesting of arrays and objects the program reads. Copying, comparing and writing a
// value walk it recursively, so a reply or page call nested deeper could exhaust the stack.
inline constexpr std::size_t JSON_MAX_DEPTH = 512;

// Sees each object key as it is read, with its depth (1 for the keys of the top object).
using JsonKeyObserver = std::function<void(std::size_t depth, const std::string& key)>;

// The one way the program reads JSON text from outside (network bodies, page calls, stored
// texts): one value and nothing after it, nested at most JSON_MAX_DEPTH deep, no number too large
// for a double. None for anything else; each caller turns that into its own decoding error.
std::optional<Json> parse_json(std::string_view text, const JsonKeyObserver& on_key = {});

// Compact JSON text in member order. Text that is not valid UTF-8 comes out with U+FFFD in place
// of each bad byte instead of failing: a value is written whatever a file or the page put in it.
std::string json_text(const Json& value);

// The shortest decimal text that reads back to the same double: the fewest significant digits,
// then plain or exponent notation ("1e300", "1.5e-7", no "+" or leading zeros), whichever is
// shorter, plain on a tie. Finite values only.
std::string json_number_text(double value);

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
