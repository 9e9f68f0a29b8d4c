/*
 * Decides from short pieces of prose whether a name belongs to someone who speaks or acts.
 * name_verdicts() walks the candidates of a JSON request and asks snippet_shows_character() about
 * each snippet until one confirms the name. That function looks at the words next to each whole
 * occurrence of the name, first for speech verbs of any language, then for a deed in the snippet's
 * own language. The word tables are constant and hold no state between calls.
 */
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

// How a language shows a deed right after the doer's name: a past-tense ending ("Anna opened",
// "Ana abrió") or a verb of its own ("Anna went"), but never a word that only links or describes
// ("Anna was", "Anna since", "Ana había").
struct Deeds {
    // Matched against the end of the word, while the two lists below need the whole word. The
    // spans point at the constant arrays that follow.
    std::span<const std::string_view> endings;
    std::span<const std::string_view> verbs;
    // Checked first, so a word listed here is no deed even if it is also a verb or has a fitting
    // ending.
    std::span<const std::string_view> not_deeds;
};

// The "s" is there for the present tense, as in "Anna sees". It also fits many words that are no
// verbs, which is why the English exceptions are mostly words in "s".
constexpr std::string_view EN_ENDINGS[] = {"ed", "s"};
constexpr std::string_view EN_VERBS[] = {
    "went",   "came",   "took",   "stood", "sat",   "ran",   "saw",     "told",  "gave",
    "made",   "found",  "knew",   "got",   "left",  "held",  "brought", "kept",  "felt",
    "began",  "fell",   "rose",   "wrote", "spoke", "heard", "put",     "set",   "let",
    "shut",   "drew",   "threw",  "drove", "rode",  "sang",  "ate",     "drank", "slept",
    "woke",   "wore",   "won",    "lost",  "paid",  "sent",  "spent",   "built", "caught",
    "taught", "fought", "bought", "led",   "lay",   "met",   "struck",  "stole", "broke",
    "chose",  "froze",  "shook",  "tore",  "hid",   "fled",  "flew",    "grew",  "hung",
    "lit",    "shot",   "swore",  "swung", "wept",  "read",  "thought"};
// Without its entry "was" would pass as a deed: taking off the "s" leaves "wa", which is long
// enough for a stem.
constexpr std::string_view EN_NOT[] = {"was",    "has",     "does",    "is",      "his",  "its",
                                       "as",     "us",      "always",  "perhaps", "less", "unless",
                                       "across", "towards", "besides", "yes",     "thus", "needed"};
constexpr std::string_view ES_ENDINGS[] = {"ó", "aba", "ía"};
constexpr std::string_view ES_VERBS[] = {"hizo", "puso", "vino", "tuvo", "vio", "dio", "supo"};
constexpr std::string_view ES_NOT[] = {"había", "sería", "todavía", "tenía"};
constexpr std::string_view FR_ENDINGS[] = {"it", "ait", "a"};
constexpr std::string_view FR_VERBS[] = {"fit", "vint", "prit", "vit", "mit"};
// "cela" would otherwise pass by its ending "a" with the stem "cel".
constexpr std::string_view FR_NOT[] = {"était", "avait", "cela", "voilà", "déjà", "la",
                                       "sa",    "ma",    "ta",   "y",     "à",    "a"};
constexpr std::string_view DE_ENDINGS[] = {"te"};
constexpr std::string_view DE_VERBS[] = {"ging", "kam", "sah",  "nahm",  "stand",   "lief",
                                         "fand", "gab", "trat", "hielt", "schrieb", "las"};
constexpr std::string_view DE_NOT[] = {"hatte", "sollte", "musste", "konnte"};
constexpr std::string_view IT_ENDINGS[] = {"ò", "ì", "ava", "eva"};
constexpr std::string_view IT_VERBS[] = {"fece", "prese", "vide", "scrisse", "corse", "venne"};
constexpr std::string_view IT_NOT[] = {"aveva"};
constexpr std::string_view PT_ENDINGS[] = {"ou", "eu", "iu", "ava"};
constexpr std::string_view PT_VERBS[] = {"fez", "viu", "pôs", "veio"};
constexpr std::string_view PT_NOT[] = {"estava", "eu", "ou"};

// Keys are matched exactly, so a code such as "en-US" finds no entry and only speech counts for
// it.
const std::map<std::string_view, Deeds>& deeds() {
    static const std::map<std::string_view, Deeds> table = {
        {"en", {EN_ENDINGS, EN_VERBS, EN_NOT}}, {"es", {ES_ENDINGS, ES_VERBS, ES_NOT}},
        {"fr", {FR_ENDINGS, FR_VERBS, FR_NOT}}, {"de", {DE_ENDINGS, DE_VERBS, DE_NOT}},
        {"it", {IT_ENDINGS, IT_VERBS, IT_NOT}}, {"pt", {PT_ENDINGS, PT_VERBS, PT_NOT}}};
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
        // Moves by whole code points, so an accented letter of several bytes, as in "abrió", does
        // not end the word early.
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
        // Going backwards, the byte before may lie in the middle of a character, so the start of
        // that character is found before decoding.
        std::size_t previous = text::char_start(text, start - 1);
        std::size_t length = 0;
        if (!text::is_alphabetic(text::decode_utf8(text, previous, length)))
            break;
        start = previous;
    }
    return text.substr(start, pos - start);
}

bool is_deed(const Deeds& language, std::string_view word) {
    if (word.empty() || contains(language.not_deeds, word))
        return false;
    if (contains(language.verbs, word))
        return true;
    // An ending needs a stem of two characters before it ("led" is no "-ed" form, "Anna is").
    return std::any_of(language.endings.begin(), language.endings.end(), [&](std::string_view end) {
        // The stem is counted in characters, not bytes, so an accented letter counts once. "abrió"
        // without "ó" leaves "abri", four characters, and passes.
        return word.ends_with(end) &&
               text::count_chars(word.substr(0, word.size() - end.size())) >= 2;
    });
}

bool is_speech_verb(std::string_view word) {
    return contains(extractor::SPEECH_VERBS, word);
}

}  // namespace

bool snippet_shows_character(std::string_view snippet, std::string_view name,
                             std::string_view language) {
    // An empty name would be found at every position of the snippet.
    if (name.empty())
        return false;
    // An unknown language is no reason to stop: the speech checks below do not use this entry.
    auto table = deeds().find(language);
    // An occurrence that proves nothing moves the search on, so in "Anna's coat fell. Anna said
    // no" the second one still counts.
    for (std::size_t at = snippet.find(name); at != std::string_view::npos;
         at = snippet.find(name, at + 1)) {
        std::size_t end = at + name.size();
        // Only the whole name: "Ann" is not found inside "Anna".
        if (!word_at(snippet, end).empty() || !word_before(snippet, at).empty())
            continue;
        // "Anna said" and, closing a line, "said Anna." speak in any language's list; in "said
        // Anna would come" someone else speaks.
        std::size_t before = at;
        // Skips back over spaces and commas to reach the word before the name, so "said, Anna."
        // reads like "said Anna."
        while (before > 0 && (snippet[before - 1] == ' ' || snippet[before - 1] == ','))
            --before;
        // In "said Anna, and held the door" the comma closes the phrase, so Anna is the speaker.
        // In "said Thomas would be late" a space follows and the preceding verb is ignored.
        bool closes = end == snippet.size() || snippet[end] == ',' || snippet[end] == '.';
        if (closes && is_speech_verb(word_before(snippet, before)))
            return true;
        if (end < snippet.size() && snippet[end] != ' ')
            continue;  // "Anna," "Anna's" "Anna." say nothing of what she does
        std::string_view next = word_at(snippet, end + 1);
        if (is_speech_verb(next))
            return true;
        // A deed needs a language whose verb forms are known.
        if (table != deeds().end() && is_deed(table->second, next))
            return true;
    }
    return false;
}

Json name_verdicts(const Json& request) {
    // Starts as an object, so an answer without confirmed names is {} and not null.
    Json results = Json::object();
    // value() throws on JSON that is not an object, so the type is tested first, here and for each
    // candidate below.
    Json candidates = request.is_object() ? request.value("candidates", Json()) : Json();
    if (!candidates.is_array())
        return Json{{"results", results}};
    Json language = request.value("language", Json());
    for (const auto& candidate : candidates) {
        Json name = candidate.is_object() ? candidate.value("name", Json()) : Json();
        Json context = candidate.is_object() ? candidate.value("context", Json()) : Json();
        if (!name.is_string() || !context.is_array())
            continue;
        // Stops at the first snippet that confirms the name, and an empty context confirms
        // nothing. A language that is not a string is passed on as an empty one, which has no word
        // list, so only speech can count.
        bool shown = std::any_of(context.begin(), context.end(), [&](const Json& snippet) {
            return snippet.is_string() &&
                   snippet_shows_character(
                       snippet.get<std::string>(), name.get<std::string>(),
                       language.is_string() ? language.get<std::string>() : std::string());
        });
        // Names that are not confirmed are left out and not set to false. A name listed twice
        // gives one entry, present if either candidate was confirmed.
        if (shown)
            results[name.get<std::string>()] = true;
    }
    return Json{{"results", results}};
}

}  // namespace quorvel::testing
