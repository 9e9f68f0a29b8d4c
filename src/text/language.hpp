// The language of a manuscript, guessed from the start of its text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::text {

// The two-letter code of one of en, es, fr, de, pt, it, ru, zh, ja, ko, judged on the first
// 2,000 characters; nothing for a blank sample or when the detector cannot tell. Thread-safe.
std::optional<std::string> detect_language_code(std::string_view full_text);

}  // namespace quorvel::text
