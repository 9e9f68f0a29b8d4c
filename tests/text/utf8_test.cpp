#include "text/utf8.hpp"

#include <gtest/gtest.h>

namespace quorvel::text {
namespace {

TEST(Utf8Lossy, ReplacesEachMaximalInvalidSubsequenceOnce) {
    const std::string R = "\xEF\xBF\xBD";
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain \xC3\xA9 \xE2\x80\x94 \xF0\x9F\x94\x91",
         "plain \xC3\xA9 \xE2\x80\x94 \xF0\x9F\x94\x91"},
        {"\xE2\x80", R},              // truncated at the end
        {"\xE2\x80x", R + "x"},       // truncated before a new character
        {"\xF0\x80\x80", R + R + R},  // overlong lead: nothing after it belongs to it
        {"\xED\xA0\x80", R + R + R},  // a surrogate
        {"\xC0\xAF", R + R},          // never a lead byte
        {"a\xF4\x90\x80\x80", "a" + R + R + R + R},  // above U+10FFFF
        {"\xFF\xFE", R + R},
        {"\x80x", R + "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8_lossy(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace quorvel::text
