// The fixed word lists of the name scan.
#pragma once

#include <span>
#include <string_view>

namespace quorvel::extractor {

// Capitalised words that are never names (weekdays, months, continents, compass words,
// book-structure words, interjections, common Spanish and French nouns, Greek letters);
// compared ignoring ASCII case.
extern const std::span<const std::string_view> NON_NAME_WORDS;
// Lower-case articles and prepositions after which a capitalised word is not counted as a name;
// compared exactly.
extern const std::span<const std::string_view> PRECEDING_STOP_WORDS;
// Past-tense speech verbs that make "Name verb" at a line start a speech line, tried in order;
// compared exactly, case included.
extern const std::span<const std::string_view> SPEECH_VERBS;
// The characters besides lower-case letters that may stand right before a counted name.
extern const std::span<const char32_t> OPENING_PUNCTUATION;

}  // namespace quorvel::extractor
