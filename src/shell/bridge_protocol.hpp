// The wire format between the page and the hosts.
//
// WebKit (desktop host). The page posts one JSON string to the "ipc" message handler:
//     window.webkit.messageHandlers.ipc.postMessage(JSON.stringify({cmd: name, args: {...}}))
// and the promise postMessage returns resolves (it never rejects while the host lives) with an
// envelope object:
//     {ok: true, value: <the command's JSON value>}   or   {ok: false, error: <failure value>}
// where a failure value is normally the error text as a string, unchanged.
// Raw bytes for "plugin:fs|write_file" travel inside the arguments:
//     {cmd: "plugin:fs|write_file", args: {path: "/plain/path.pdf", data: "<standard Base64>"}}
// (the path plain, not URI-encoded; Base64 with "+", "/" and "=" padding).
// Events: the host calls window.__QUORVEL_EVENT__(name, payload) with the payload as a JSON value
// passed as a function argument, once per emission of an event the page listens to
// ("plugin:event|listen" {event, target, handler} answers a listener id; "plugin:event|unlisten"
// {event, eventId} drops it).
//
// HTTP (browser host). POST /ipc/<URL-encoded name> with header X-Quorvel-Token and the JSON
// argument object as body: 200 with the JSON value, or 400 with the failure value. For
// "plugin:fs|write_file" the body is the raw bytes (application/octet-stream) and the header "path"
// holds the path, URI-component encoded. GET /events?token=... is a server-sent-events stream whose
// data lines are {"event": name, "payload": value}.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "shell/page_call.hpp"
#include "util/json_fwd.hpp"
#include "util/result.hpp"

namespace quorvel::shell {

inline constexpr std::string_view WRITE_FILE_KEY = "plugin:fs|write_file";

// The whole of one page call, far above any real one: the report's bytes may be large, the
// arguments of every other call are small texts.
inline constexpr std::size_t MAX_FILE_CALL_BYTES = 256u << 20;
inline constexpr std::size_t MAX_CALL_BYTES = 16u << 20;

// The refusal of a call larger than its cap.
std::string oversized_call_text(std::size_t limit);

// Reads one message of the WebKit transport, refused beyond the caps above (a message over the
// small cap before it is parsed, unless it begins as the page begins a write_file call);
// write_file's Base64 data becomes the call's bytes.
Result<PageCall> parse_page_message(std::string_view text);

// JSON text for the page; text that is not valid UTF-8 is replaced rather than failing the answer.
std::string to_wire(const Json& value);

// The JSON text of an answer's value: the text the command wrote (moved out, a list's text can
// be megabytes), else the value written out.
std::string answer_wire(Answer answer);

// The JSON text of the envelope the page's promise resolves with. The answer's value is written
// in place, never copied: a reply can hold thousands of records.
std::string envelope_wire(const Answer& answer);

}  // namespace quorvel::shell
