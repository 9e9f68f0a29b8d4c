/*
 * Checks wildcard matching against a table of patterns and texts, then the search through a list
 * of scope entries that uses the same patterns. A pattern has to cover the text from its first to
 * its last character.
 */
#include "shell/glob.hpp"

#include <gtest/gtest.h>

namespace quorvel::shell {
namespace {

TEST(Glob, MatchesTheWholeText) {
    struct Case {
        const char* pattern;
        const char* text;
        bool stop_at_slash;
        bool matches;
    } cases[] = {
        {"https://*", "https://a.example/x?y", false, true},
        {"https://*", "https://", false, true},
        {"https://*", "http://a", false, false},
        {"https://*", " https://a", false, false},
        {"mailto:*", "mailto:", false, true},
        {"main", "main", false, true},
        {"main", "main2", false, false},
        {"main", "Main", false, false},
        {"ma?n", "main", false, true},
        {"*", "", false, true},
        {"/home/*", "/home/a/b", false, true},
        {"/home/*", "/home/a/b", true, false},
        {"/home/**", "/home/a/b", true, true},
        {"/home/*.pdf", "/home/r.pdf", true, true},
        {"a*b*c", "axxbyyc", false, true},
        {"a*b*c", "axxbyy", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(glob_matches(c.pattern, c.text, c.stop_at_slash), c.matches)
            << c.pattern << " ~ " << c.text;
}

TEST(Glob, ScopeEntriesOfAnotherShapeMatchNothing) {
    // A bare string, an object without the wanted key and a value that is not a string: each is
    // passed over, not reported as an error.
    std::vector<Json> entries = {Json("https://*"), Json{{"path", "https://*"}}, Json{{"url", 5}}};
    EXPECT_FALSE(any_entry_matches(entries, "url", "https://a", false));
    // The matching entry comes last, so the odd ones before it must not end the search.
    entries.push_back(Json{{"url", "https://*"}});
    EXPECT_TRUE(any_entry_matches(entries, "url", "https://a", false));
}

}  // namespace
}  // namespace quorvel::shell
