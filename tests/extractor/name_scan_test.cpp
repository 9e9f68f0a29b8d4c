#include <gtest/gtest.h>

#include "extractor/name_scan.hpp"

namespace quorvel::extractor {
namespace {

TEST(NameScan, TakesUpToThreeCapitalisedWords) {
    struct Case {
        std::string_view text;
        std::size_t pos;
        std::optional<std::string_view> name;
        std::size_t chars;
    } cases[] = {
        {"Anna", 0, "Anna", 4},
        {"Anna Smith went", 0, "Anna Smith", 10},
        {"Anna Maria Smith Jones", 0, "Anna Maria Smith", 16},
        {"Anna\tSmith", 0, "Anna\tSmith", 10},
        {"Anna  Smith", 0, "Anna", 4},  // two blanks end the name
        {"Anna Sm", 0, "Anna", 4},      // "Sm" is too short to be a word
        {"AnnaK", 0, "Anna", 4},
        {"Anna7", 0, "Anna", 4},
        {"Ann", 0, "Ann", 3},
        {"An", 0, std::nullopt, 0},
        {"ANNA", 0, std::nullopt, 0},
        {"anna", 0, std::nullopt, 0},
        {"said Élise Müller.", 5, "Élise Müller", 12},
        {"Иван Петров", 0, "Иван Петров", 11},
        {"x Anna", 2, "Anna", 4},
        {"", 0, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        auto name = scan_capitalized_name(c.text, c.pos);
        ASSERT_EQ(name.has_value(), c.name.has_value()) << c.text;
        if (name) {
            EXPECT_EQ(name->text, *c.name) << c.text;
            EXPECT_EQ(name->chars, c.chars) << c.text;
        }
    }
}

TEST(NameScan, NonNamesByWordOrEnding) {
    struct Case {
        std::string_view name;
        bool non_name;
    } cases[] = {
        {"North Carolina", true},                       // a compass word
        {"Sigma Smith", true},                          // a Greek letter
        {"MONDAY", true},                               // ASCII case is ignored
        {"Miércoles", true},      {"MIéRCOLES", true},  // only ASCII letters fold
        {"André", true},          {"Lentement", true}, {"Rápidamente", true},
        {"Mai", false},                               // French May is not in the list
        {"Anna", false},          {"Clement", true},  // ends in "ment"
        {"Anna Clement", false},                      // several words: no ending test
        {"Anna\tClement", true},                      // a tab is not a space: tested whole
        {"Ment", true},           {"Dré", true},       {"Bre", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_non_name(c.name), c.non_name) << c.name;
}

}  // namespace
}  // namespace quorvel::extractor
