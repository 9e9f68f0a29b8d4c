/*
 * Finds runs of capitalised words in UTF-8 text and tells apart those that are ordinary
 * vocabulary. scan_capitalized_name extends a name through scan_word, and is_non_name looks up the
 * words of a name in a lowered set before it tries endings. Scanned names and split words are
 * views, so the text they came from must outlive them. Table lookups fold ASCII letters only,
 * while the ending test uses the full case mapping.
 */
#include "extractor/name_scan.hpp"

#include <string>
#include <unordered_set>

#include "extractor/word_tables.hpp"
#include "text/case_map.hpp"
#include "text/char_class.hpp"
#include "text/utf8.hpp"
#include "text/white_space.hpp"

namespace quorvel::extractor {
namespace {

constexpr std::size_t MAX_WORDS = 3;

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// A capitalised word at `pos`: its byte length and character count, or nothing.
std::optional<ScannedName> scan_word(std::string_view text, std::size_t pos) {
    if (pos >= text.size())
        return std::nullopt;
    std::size_t length;
    if (!text::is_uppercase(text::decode_utf8(text, pos, length)))
        return std::nullopt;
    std::size_t end = pos + length;
    std::size_t chars = 1;
    while (end < text.size()) {
        char32_t c = text::decode_utf8(text, end, length);
        // A second capital ends the word too: "McDonald" stops after "Mc", whose 2 characters are
        // too few, so nothing is found.
        if (!text::is_lowercase(c))
            break;
        end += length;
        ++chars;
    }
    if (chars < 3)
        return std::nullopt;
    return ScannedName{text.substr(pos, end - pos), chars};
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Built on the first call and shared afterwards. "África" keeps its accented capital both here and
// in the looked-up word, so the two still match.
const std::unordered_set<std::string>& non_name_words() {
    static const std::unordered_set<std::string> words = [] {
        std::unordered_set<std::string> set;
        for (auto word : NON_NAME_WORDS)
            set.insert(ascii_lowered(word));
        return set;
    }();
    return words;
}

// The size test comes first, as the subtraction would otherwise wrap around for a text shorter
// than the tail.
bool ends_with(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    split_words(text, words);
    return words;
}

void split_words(std::string_view text, std::vector<std::string_view>& words) {
    words.clear();
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t length;
        if (text::is_white_space(text::decode_utf8(text, pos, length))) {
            pos += length;
            continue;
        }
        std::size_t start = pos;
        while (pos < text.size() && !text::is_white_space(text::decode_utf8(text, pos, length)))
            pos += length;
        words.push_back(text.substr(start, pos - start));
    }
}

std::string ascii_lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = ascii_lower(c);
    return out;
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    // ASCII lowering never changes the byte count, so texts of different sizes cannot match.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i]))
            return false;
    }
    return true;
}

std::optional<ScannedName> scan_capitalized_name(std::string_view text, std::size_t pos) {
    auto first = scan_word(text, pos);
    if (!first)
        return std::nullopt;
    std::size_t end = pos + first->text.size();
    std::size_t chars = first->chars;
    for (std::size_t words = 1; words < MAX_WORDS; ++words) {
        if (end >= text.size() || !is_blank(text[end]))
            break;
        auto next = scan_word(text, end + 1);
        if (!next)
            break;
        // Blank and word are added together, so a blank without a valid word after it stays
        // outside: "Ana Ruiz said" gives "Ana Ruiz" and 3 + 1 + 4 = 8 characters.
        end += 1 + next->text.size();
        chars += 1 + next->chars;
    }
    return ScannedName{text.substr(pos, end - pos), chars};
}

bool is_non_name(std::string_view name) {
    const auto& words = non_name_words();
    for (auto word : split_words(name)) {
        if (words.contains(ascii_lowered(word)))
            return true;
    }
    // Endings are judged for lone words: "Clément" is refused by "ment", while "Ana Clément" is
    // kept.
    if (name.find(' ') != std::string_view::npos)
        return false;
    std::string lower = text::to_lower(name);
    if (lower.size() >= 5 && ends_with(lower, "mente"))
        return true;
    if (lower.size() >= 4) {
        for (std::string_view tail : {"ment", "dré", "bré", "rré"}) {
            if (ends_with(lower, tail))
                return true;
        }
    }
    return false;
}

}  // namespace quorvel::extractor
