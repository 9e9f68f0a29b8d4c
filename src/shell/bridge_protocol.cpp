#include "shell/bridge_protocol.hpp"

#include <optional>

#include "util/base64.hpp"
#include "util/hex.hpp"

namespace quorvel::shell {

Result<PageCall> parse_page_message(std::string_view text) {
    std::optional<Json> parsed = parse_json(text);
    if (!parsed || !parsed->is_object())
        return Error("malformed call: not a JSON object");
    Json& message = *parsed;
    auto cmd = string_member(message, "cmd");
    if (!cmd)
        return Error("malformed call: no command name");
    PageCall call;
    call.cmd = std::move(*cmd);
    auto args = message.find("args");
    if (args != message.end() && !args->is_null()) {
        if (!args->is_object())
            return Error("malformed call: arguments are not an object");
        call.args = *args;
    }
    if (call.cmd == WRITE_FILE_KEY) {
        auto data = string_member(call.args, "data");
        if (!data)
            return Error("malformed call: write_file without Base64 data");
        call.bytes = TRY(decode_base64(*data));
        call.args.erase("data");
    }
    return call;
}

std::string to_wire(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string envelope_wire(const Answer& answer) {
    return (answer.ok ? R"({"ok":true,"value":)" : R"({"ok":false,"error":)") +
           to_wire(answer.value) + "}";
}

Result<std::string> decode_base64(std::string_view text) {
    if (text.size() % 4 != 0)
        return Error("invalid Base64 data");
    std::string url;
    url.reserve(text.size());
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '=') {
            // Padding only at the very end, at most two.
            if (i + 2 < text.size() || ++padding > 2)
                return Error("invalid Base64 data");
            continue;
        }
        if (padding > 0 || c == '-' || c == '_')
            return Error("invalid Base64 data");
        url.push_back(c == '+' ? '-' : c == '/' ? '_' : c);
    }
    std::optional<std::string> bytes = base64url_decode(url);
    if (!bytes)
        return Error("invalid Base64 data");
    return std::move(*bytes);
}

Result<std::string> percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size())
            return Error("invalid percent-encoding");
        int high = hex_digit_value(text[i + 1]);
        int low = hex_digit_value(text[i + 2]);
        if (high < 0 || low < 0)
            return Error("invalid percent-encoding");
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

}  // namespace quorvel::shell
