// Whether a manuscript is told in the first person, from the pronouns near its start.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::text {

// "first_person" or "third_person" from the first 40,000 bytes; nothing for fewer than 300 words,
// no language, or a language without first-person markers (ru, zh, ja, ko).
std::optional<std::string> detect_narrative_perspective(
    std::string_view full_text, const std::optional<std::string>& language_code);

}  // namespace quorvel::text
