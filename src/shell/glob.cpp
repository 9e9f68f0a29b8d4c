/*
 * Matches wildcards by tracking, after each pattern token, which prefixes of the text can be
 * matched so far, so the work grows with pattern length times text length and needs no
 * backtracking.
 */
#include "shell/glob.hpp"

#include <vector>

namespace quorvel::shell {

bool glob_matches(std::string_view pattern, std::string_view text, bool stop_at_slash) {
    // reachable[j]: the pattern read so far can match text[0, j).
    std::vector<char> reachable(text.size() + 1, 0);
    reachable[0] = 1;
    for (std::size_t p = 0; p < pattern.size(); ++p) {
        std::vector<char> next(text.size() + 1, 0);
        char c = pattern[p];
        bool double_star = c == '*' && p + 1 < pattern.size() && pattern[p + 1] == '*';
        for (std::size_t j = 0; j <= text.size(); ++j) {
            if (c == '*') {
                if (reachable[j])
                    next[j] = 1;
                // Reads next, not reachable, so a star grows to the right within one pass and j
                // must ascend. With stop_at_slash, "a*" on "a/b" goes from 0100 to 0100 and fails,
                // while "a**" reaches 0111 and matches.
                if (j > 0 && next[j - 1] && (double_star || !stop_at_slash || text[j - 1] != '/'))
                    next[j] = 1;
            } else if (j > 0 && reachable[j - 1] && (c == '?' || c == text[j - 1]) &&
                       !(c == '?' && stop_at_slash && text[j - 1] == '/')) {
                next[j] = 1;
            }
        }
        if (double_star)
            ++p;
        reachable.swap(next);
    }
    return reachable[text.size()];
}

bool any_entry_matches(const std::vector<Json>& entries, std::string_view member,
                       std::string_view text, bool stop_at_slash) {
    for (const Json& entry : entries) {
        if (!entry.is_object())
            continue;
        auto pattern = entry.find(member);
        if (pattern != entry.end() && pattern->is_string() &&
            glob_matches(pattern->get<std::string>(), text, stop_at_slash))
            return true;
    }
    return false;
}

}  // namespace quorvel::shell
