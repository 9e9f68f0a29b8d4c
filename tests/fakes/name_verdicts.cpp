#include "fakes/name_verdicts.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "extractor/word_tables.hpp"
#include "text/char_class.hpp"
#include "text/utf8.hpp"

namespace quorvel::testing {
namespace {

// Words after a name that show no deed of its own: "Anna and", "Anna in", "Anna was", "Anna had".
constexpr std::string_view ENGLISH[] = {
    "and",   "or",   "but",   "nor",   "of",      "in",      "on",    "at",   "to",   "for",
    "with",  "from", "by",    "as",    "into",    "about",   "than",  "who",  "whom", "whose",
    "which", "that", "is",    "was",   "were",    "be",      "been",  "am",   "are",  "had",
    "has",   "have", "would", "could", "should",  "might",   "must",  "will", "can",  "did",
    "does",  "do",   "not",   "too",   "herself", "himself", "again", "once", "all",  "so"};
constexpr std::string_view SPANISH[] = {"y",    "o",  "e",   "de",  "del",   "en", "con",
                                        "que",  "es", "era", "fue", "había", "ha", "por",
                                        "para", "a",  "al",  "se",  "no",    "sin"};
constexpr std::string_view FRENCH[] = {"et",   "ou",  "de",    "du", "en",    "avec", "qui",
                                       "que",  "est", "était", "a",  "avait", "à",    "au",
                                       "pour", "par", "ne",    "n",  "se",    "sans"};
constexpr std::string_view GERMAN[] = {"und", "oder", "in",    "mit", "von",   "zu",  "ist",
                                       "war", "hat",  "hatte", "die", "der",   "das", "den",
                                       "dem", "auf",  "an",    "aus", "nicht", "für", "wurde"};
constexpr std::string_view ITALIAN[] = {"e",  "o",   "di",  "in",    "con", "che",
                                        "è",  "era", "ha",  "aveva", "a",   "al",
                                        "da", "per", "non", "si",    "del", "della"};
constexpr std::string_view PORTUGUESE[] = {"e",   "ou",   "de",  "do",  "da",    "em", "com",
                                           "que", "é",    "era", "foi", "tinha", "a",  "ao",
                                           "por", "para", "não", "se",  "sem"};

const std::map<std::string_view, std::span<const std::string_view>>& joining_words() {
    static const std::map<std::string_view, std::span<const std::string_view>> table = {
        {"en", ENGLISH}, {"es", SPANISH}, {"fr", FRENCH},
        {"de", GERMAN},  {"it", ITALIAN}, {"pt", PORTUGUESE}};
    return table;
}

bool contains(std::span<const std::string_view> words, std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The run of letters that starts at `pos` (empty when no letter stands there).
std::string_view word_at(std::string_view text, std::size_t pos) {
    std::size_t end = pos;
    while (end < text.size()) {
        std::size_t length = 0;
        char32_t c = text::decode_utf8(text, end, length);
        if (!text::is_alphabetic(c))
            break;
        end += length;
    }
    return text.substr(pos, end - pos);
}

// The run of letters that ends right before `pos`.
std::string_view word_before(std::string_view text, std::size_t pos) {
    std::size_t start = pos;
    while (start > 0) {
        std::size_t previous = text::char_start(text, start - 1);
        std::size_t length = 0;
        if (!text::is_alphabetic(text::decode_utf8(text, previous, length)))
            break;
        start = previous;
    }
    return text.substr(start, pos - start);
}

bool starts_lower_case(std::string_view word) {
    std::size_t length = 0;
    return !word.empty() && text::is_lowercase(text::decode_utf8(word, 0, length));
}

bool is_speech_verb(std::string_view word) {
    return contains(extractor::SPEECH_VERBS, word);
}

}  // namespace

bool snippet_shows_character(std::string_view snippet, std::string_view name,
                             std::string_view language) {
    if (name.empty())
        return false;
    auto table = joining_words().find(language);
    for (std::size_t at = snippet.find(name); at != std::string_view::npos;
         at = snippet.find(name, at + 1)) {
        std::size_t end = at + name.size();
        // Only the whole name: "Ann" is not found inside "Anna".
        if (!word_at(snippet, end).empty() || !word_before(snippet, at).empty())
            continue;
        // "Anna said" and, closing a line, "said Anna." speak in any language's list; in "said
        // Anna would come" someone else speaks.
        std::size_t before = at;
        while (before > 0 && (snippet[before - 1] == ' ' || snippet[before - 1] == ','))
            --before;
        bool closes = end == snippet.size() || snippet[end] == ',' || snippet[end] == '.';
        if (closes && is_speech_verb(word_before(snippet, before)))
            return true;
        if (end < snippet.size() && snippet[end] != ' ')
            continue;  // "Anna," "Anna's" "Anna." say nothing of what she does
        std::string_view next = word_at(snippet, end + 1);
        if (is_speech_verb(next))
            return true;
        // A deed needs a language whose joining words are known.
        if (table != joining_words().end() && starts_lower_case(next) &&
            !contains(table->second, next))
            return true;
    }
    return false;
}

Json name_verdicts(const Json& request) {
    Json results = Json::object();
    Json candidates = request.is_object() ? request.value("candidates", Json()) : Json();
    if (!candidates.is_array())
        return Json{{"results", results}};
    Json language = request.value("language", Json());
    for (const auto& candidate : candidates) {
        Json name = candidate.is_object() ? candidate.value("name", Json()) : Json();
        Json context = candidate.is_object() ? candidate.value("context", Json()) : Json();
        if (!name.is_string() || !context.is_array())
            continue;
        bool shown = std::any_of(context.begin(), context.end(), [&](const Json& snippet) {
            return snippet.is_string() &&
                   snippet_shows_character(
                       snippet.get<std::string>(), name.get<std::string>(),
                       language.is_string() ? language.get<std::string>() : std::string());
        });
        if (shown)
            results[name.get<std::string>()] = true;
    }
    return Json{{"results", results}};
}

}  // namespace quorvel::testing
