#include "shell/bridge_protocol.hpp"

#include <optional>

#include "util/base64.hpp"

namespace quorvel::shell {
namespace {

// How JSON.stringify({cmd, args}) begins a write_file message.
constexpr std::string_view LARGE_CALL_START = R"({"cmd":"plugin:fs|write_file",)";

}  // namespace

std::string oversized_call_text(std::size_t limit) {
    return "malformed call: larger than " + std::to_string(limit >> 20) + " MiB";
}

Result<PageCall> parse_page_message(std::string_view text) {
    if (text.size() > MAX_FILE_CALL_BYTES)
        return Error(oversized_call_text(MAX_FILE_CALL_BYTES));
    // Only a report's bytes go beyond the small cap, and the page writes their call's name first:
    // any other message that long is refused before it is parsed.
    if (text.size() > MAX_CALL_BYTES && !text.starts_with(LARGE_CALL_START))
        return Error(oversized_call_text(MAX_CALL_BYTES));
    std::optional<Json> parsed = parse_json(text);
    if (!parsed || !parsed->is_object())
        return Error("malformed call: not a JSON object");
    Json& message = *parsed;
    auto cmd = string_member(message, "cmd");
    if (!cmd)
        return Error("malformed call: no command name");
    PageCall call;
    call.cmd = std::move(*cmd);
    // A message may name its call twice; the last name counts.
    if (call.cmd != WRITE_FILE_KEY && text.size() > MAX_CALL_BYTES)
        return Error(oversized_call_text(MAX_CALL_BYTES));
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
    return json_text(value);
}

std::string answer_wire(Answer answer) {
    return answer.text ? std::move(*answer.text) : to_wire(answer.value);
}

std::string envelope_wire(const Answer& answer) {
    std::string_view head = answer.ok ? R"({"ok":true,"value":)" : R"({"ok":false,"error":)";
    std::string envelope;
    if (answer.text) {
        envelope.reserve(head.size() + answer.text->size() + 1);
        envelope.append(head).append(*answer.text);
    } else {
        envelope.append(head).append(to_wire(answer.value));
    }
    envelope.push_back('}');
    return envelope;
}

}  // namespace quorvel::shell
