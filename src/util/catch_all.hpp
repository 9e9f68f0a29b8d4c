// Where a thrown exception stops. Command bodies, thread bodies and main-loop callbacks end here,
// so nothing unwinds into a thread's start, the main loop or the page's reply path, and a failure
// that was thrown rather than returned still has one text.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace quorvel {

// Runs `body`. None when it returns; when it throws, the failure's text instead of the exception:
// "internal error: {what}" for a standard exception, "internal error" for anything else.
template <typename Body>
std::optional<std::string> catch_all(Body&& body) {
    try {
        std::forward<Body>(body)();
        return std::nullopt;
    } catch (const std::exception& e) {
        return std::string("internal error: ") + e.what();
    } catch (...) {
        return std::string("internal error");
    }
}

}  // namespace quorvel
