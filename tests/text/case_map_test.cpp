#include <gtest/gtest.h>

#include "text/case_map.hpp"

namespace quorvel::text {
namespace {

TEST(CaseMap, LowerCasesEachCharacterWithTheFullMapping) {
    struct Case {
        std::string_view in, out;
    } cases[] = {
        {"", ""},
        {"Anna SMITH 42!", "anna smith 42!"},
        {"ÉLISE Ñandú", "élise ñandú"},
        {"ΣΟΦΙΑ", "σοφια"},  // no final-sigma context: each letter alone
        {"Иван", "иван"},
        {"\u0130stanbul", "i\u0307stanbul"},  // one character becomes two
        {"\u212A", "k"},                      // Kelvin sign: three bytes become one
        {"日本語", "日本語"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(to_lower(c.in), c.out) << c.in;
}

TEST(CaseMap, TracedLoweringPointsBackToTheOriginalBytes) {
    std::string_view text = "a\u0130\u212AZ";  // bytes: a(0) İ(1-2) K(3-5) Z(6)
    LoweredText traced = to_lower_traced(text);
    EXPECT_EQ(traced.lower, "ai\u0307kz");
    std::vector<uint32_t> origin = {0, 1, 1, 1, 3, 6};
    std::vector<bool> starts = {true, true, false, false, true, true};
    EXPECT_EQ(traced.origin, origin);
    EXPECT_EQ(traced.starts, starts);
}

}  // namespace
}  // namespace quorvel::text
