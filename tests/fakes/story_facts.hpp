// What the fake analysis service reads out of an analysis request: the scenes in reading order
// with their labels and sentences, the chapters, and where each character of the cast appears.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "util/json.hpp"

namespace quorvel::testing {

struct StoryScene {
    int64_t chapter = 1;
    std::string label;                   // its title, else "Chapter 2, scene 1"
    std::vector<std::string> names;      // the cast the request lists for it
    std::vector<std::string> sentences;  // its text cut at sentence ends
    int64_t words = 0;
};

struct StoryChapter {
    std::string label;                // the title of its first scene, else "Chapter 2"
    std::vector<std::size_t> scenes;  // indices into StoryFacts::scenes
    int64_t words = 0;
};

struct StoryCharacter {
    std::string name;
    std::vector<std::string> aliases;
    std::vector<std::size_t> scenes;  // where the request lists it or its text names it
};

struct StoryFacts {
    std::string title;
    std::string author;
    std::string language;  // the code the request carries ("en")
    std::string perspective;
    std::string narrator;
    int64_t words = 0;
    std::vector<StoryScene> scenes;
    std::vector<StoryChapter> chapters;
    std::vector<StoryCharacter> cast;  // in the request's order

    // The first sentence of a scene that names the character (by name or alias), or "".
    std::string sentence_naming(const StoryCharacter& character, std::size_t scene) const;
    std::string last_sentence_naming(const StoryCharacter& character, std::size_t scene) const;
    // The chapter label of a scene.
    const std::string& chapter_of(std::size_t scene) const;
    // The name of the language in English ("Spanish"), or its code when unknown.
    std::string language_name() const;
    bool first_person() const { return perspective == "first_person"; }
};

// Reads whatever of the request has the expected shape; anything else is left out.
StoryFacts read_story(const Json& request);

// Text cut after ".", "!", "?" or "…" (with closing quotes) before white space, at CJK sentence
// ends, and at line breaks; each piece trimmed, empty ones dropped.
std::vector<std::string> split_sentences(std::string_view text);

// The text in typographic quotes, shortened to about 160 characters at a character boundary.
std::string in_quotes(std::string_view sentence);

// Whether `word` stands in `text` as a whole word (no letter right before or after it).
bool has_word(std::string_view text, std::string_view word);

}  // namespace quorvel::testing
