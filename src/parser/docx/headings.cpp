/*
 * Recognises chapter and scene headings at the start of a text and turns a chapter's number into
 * an integer. Both heading tests go the same way: a cheap look at the first byte, an anchored
 * pattern, then a check that the number ends its token. Digits are added up in place, while
 * capitals go through parse_roman_numeral; both are held to the 32-bit range.
 */
#include "parser/docx/headings.hpp"

#include <cstring>

#include "text/char_class.hpp"
#include "text/regex.hpp"

namespace quorvel::parser {

namespace {

constexpr uint64_t MAX_NUMBER = 4294967295u;

// Compiled once per process; a function-local static is initialised thread-safely.
const text::Regex& chapter_heading_re() {
    // The case-insensitive group covers just the word, so the numeral class after it still matches
    // capitals alone. Group 1 is the number.
    static const text::Regex re =
        MUST(text::Regex::compile("^(?i:chapter|parte|chapitre|kapitel|capitulo)\\s+"
                                  "(\\d+|[IVXLCDM]+)"));
    return re;
}

const text::Regex& scene_heading_re() {
    static const text::Regex re =
        MUST(text::Regex::compile("^(?i:scene|sc\xC3\xA8ne|szene|escena)\\s+\\d+"));
    return re;
}

uint32_t roman_value(char letter) {
    switch (letter) {
        case 'I':
            return 1;
        case 'V':
            return 5;
        case 'X':
            return 10;
        case 'L':
            return 50;
        case 'C':
            return 100;
        case 'D':
            return 500;
        case 'M':
            return 1000;
        default:
            return 0;
    }
}

}  // namespace

std::optional<uint32_t> parse_roman_numeral(std::string_view numeral) {
    uint64_t total = 0;
    uint32_t previous = 0;
    for (auto it = numeral.rbegin(); it != numeral.rend(); ++it) {
        uint32_t value = roman_value(*it);
        if (value == 0)
            return std::nullopt;
        // A letter smaller than its right neighbour is subtracted: XIV runs 5, then 5 - 1 = 4,
        // then 4 + 10 = 14. Stopping at 0 keeps the unsigned total from wrapping.
        if (value < previous)
            total = total > value ? total - value : 0;
        else
            total += value;
        if (total > MAX_NUMBER)
            return std::nullopt;
        previous = value;
    }
    if (total == 0)
        return std::nullopt;
    return static_cast<uint32_t>(total);
}

std::optional<uint32_t> parse_chapter_number(std::string_view text) {
    // Most paragraphs are body text: skip the pattern when the first letter cannot start it.
    if (text.empty() || !std::strchr("cCpPkK", text[0]))
        return std::nullopt;
    auto match = chapter_heading_re().match(text);
    if (!match || !text::ends_token_at(text, match->groups[0].end))
        return std::nullopt;
    std::string_view number = match->group(text, 1);
    if (number.empty() || number[0] < '0' || number[0] > '9')
        return parse_roman_numeral(number);
    uint64_t value = 0;
    for (char digit : number) {
        value = value * 10 + static_cast<uint64_t>(digit - '0');
        // Checked after each digit, so the next multiplication by ten fits in 64 bits however long
        // the run of digits is.
        if (value > MAX_NUMBER)
            return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

bool is_scene_heading(std::string_view text) {
    if (text.empty() || !std::strchr("sSeE", text[0]))
        return false;
    auto match = scene_heading_re().match(text);
    return match && text::ends_token_at(text, match->groups[0].end);
}

}  // namespace quorvel::parser
