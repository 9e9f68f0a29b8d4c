// Chapter and scene headings written as text ("Chapter 12: Homecoming", "Parte II", "Scene 3").
//
// The patterns run on bytes with ASCII-only case folding, so "Scène" matches but "SCÈNE" does
// not. The number must end the heading word: the character after it has to be the end of the
// text, white space or punctuation, so "Chapter Introduction" and "Parte di lui" stay text.
// Roman numerals count only in capitals.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel::parser {

// The chapter number of a trimmed paragraph text that is a chapter heading.
std::optional<uint32_t> parse_chapter_number(std::string_view text);

// Whether a trimmed paragraph text is a scene heading.
bool is_scene_heading(std::string_view text);

// The value of a Roman numeral in capitals, read right to left; none for 0 or any other letter.
std::optional<uint32_t> parse_roman_numeral(std::string_view numeral);

}  // namespace quorvel::parser
