// Narrative perspective by counting first-person pronouns.
//
// The sample is lower-cased and each marker is counted left to right without overlap. A marker
// that does not begin with a space ("ich ", "io ", "je ") would also match the tail of a longer
// word ("sich ", "proprio "), so it counts only at the start of the sample or after a character
// that is not a letter.
#include "text/perspective.hpp"

#include <cstdint>
#include <span>

#include "text/case_map.hpp"
#include "text/char_class.hpp"
#include "text/utf8.hpp"
#include "text/white_space.hpp"

namespace quorvel::text {
namespace {

constexpr std::size_t SAMPLE_BYTES = 40000;
constexpr std::size_t MIN_WORDS = 300;
constexpr uint64_t FIRST_PERSON_ABOVE = 8;  // markers per thousand words

using Markers = std::span<const std::string_view>;

constexpr std::string_view ES_PT_PRONOUN[] = {"yo ", "yo,", "yo.", "yo!", "yo?", "yo\n"};
constexpr std::string_view ES_PT_OBJECT[] = {" me ", " me,", " me.", " me!", " me?", " me\n"};
constexpr std::string_view EN[] = {" i ", " i,", " i.", " i!", " i?", " i'", " i\n"};
constexpr std::string_view FR[] = {"je ", "je,", "je.", "je!", "j'"};
constexpr std::string_view IT[] = {"io ", "io,", "io.", "io!"};
constexpr std::string_view DE[] = {"ich ", "ich,", "ich.", "ich!"};

bool follows_letter(std::string_view text, std::size_t pos) {
    if (pos == 0)
        return false;
    std::size_t length;
    return is_alphabetic(decode_utf8(text, char_start(text, pos - 1), length));
}

uint64_t count_marker(std::string_view text, std::string_view marker) {
    bool needs_boundary = marker.front() != ' ';
    uint64_t count = 0;
    for (std::size_t pos = text.find(marker); pos != std::string_view::npos;) {
        if (needs_boundary && follows_letter(text, pos)) {
            pos = text.find(marker, pos + 1);
            continue;
        }
        ++count;
        pos = text.find(marker, pos + marker.size());
    }
    return count;
}

uint64_t count_markers(std::string_view text, Markers markers) {
    uint64_t sum = 0;
    for (auto marker : markers)
        sum += count_marker(text, marker);
    return sum;
}

std::optional<uint64_t> markers_value(std::string_view lower, std::string_view code) {
    if (code == "es" || code == "pt")
        return count_markers(lower, ES_PT_PRONOUN) + count_markers(lower, ES_PT_OBJECT) / 3;
    if (code == "en")
        return count_markers(lower, EN);
    if (code == "fr")
        return count_markers(lower, FR);
    if (code == "it")
        return count_markers(lower, IT);
    if (code == "de")
        return count_markers(lower, DE);
    return std::nullopt;
}

// The longest beginning of at most SAMPLE_BYTES that does not cut a character.
std::string_view sample_of(std::string_view text) {
    if (text.size() <= SAMPLE_BYTES)
        return text;
    return text.substr(0, char_start(text, SAMPLE_BYTES));
}

}  // namespace

std::optional<std::string> detect_narrative_perspective(
    std::string_view full_text, const std::optional<std::string>& language_code) {
    std::string_view sample = sample_of(full_text);
    uint64_t words = count_words(sample);
    if (words < MIN_WORDS || !language_code)
        return std::nullopt;
    std::string lower = to_lower(sample);
    auto value = markers_value(lower, *language_code);
    if (!value)
        return std::nullopt;
    uint64_t rate = *value * 1000 / words;
    return rate > FIRST_PERSON_ABOVE ? "first_person" : "third_person";
}

}  // namespace quorvel::text
