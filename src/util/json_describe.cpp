/*
 * Turns a JSON value into the short phrase an error text uses for it. The value's type picks the
 * wording: scalars show their content, while arrays and objects are named by kind alone, so a
 * large one adds nothing to the message. Strings pass through a local helper that escapes what
 * would break a line of text or not show in it.
 */
#include "util/json_describe.hpp"

#include <cstdio>

#include "util/json.hpp"

namespace quorvel {
namespace {

// Double quotes around the text; quotation marks, backslashes and control characters escaped.
// The text is valid UTF-8 (it comes from parsed JSON), so a C1 control is the pair C2 80-9F.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == 0xC2 && i + 1 < text.size()) {
            auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                char buffer[12];
                std::snprintf(buffer, sizeof buffer, "\\u{%x}", next);
                out += buffer;
                ++i;
                continue;
            }
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buffer[12];
                    std::snprintf(buffer, sizeof buffer, "\\u{%x}", c);
                    out += buffer;
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    out.push_back('"');
    return out;
}

}  // namespace

std::string describe_json_value(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "integer `" + value.dump() + "`";
        case Json::value_t::number_float:
            // The value must be finite, the only kind json_number_text takes.
            return "floating point `" + json_number_text(value.get<double>()) + "`";
        case Json::value_t::string:
            return "string " + quoted(value.get<std::string>());
        case Json::value_t::array:
            return "sequence";
        case Json::value_t::object:
            return "map";
        default:
            return "value";
    }
}

}  // namespace quorvel
