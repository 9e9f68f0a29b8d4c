/*
 * Checks JSON reading, number text, value descriptions and two ways of writing JSON. parse_json is
 * tried on nesting up to and past JSON_MAX_DEPTH, on malformed text and on numbers out of range,
 * and its callback is checked for key order and depth. The writing tests pin json_text to literal
 * strings first, then use it as the yardstick for JsonWriter: write_walk replays a tree as writer
 * calls, and the bytes must equal json_text of the same tree.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "support/hostile_json.hpp"
#include "util/json.hpp"
#include "util/json_describe.hpp"
#include "util/json_writer.hpp"

namespace quorvel {
namespace {

using testing::deep_member_object;
using testing::nested_arrays;

// Each pair adds two levels, an array and an object: alternating(2) gives [{"k":[{"k":1}]}], four
// deep. Half of an even depth limit therefore reaches the limit exactly.
std::string alternating(std::size_t pairs) {
    std::string text;
    for (std::size_t i = 0; i < pairs; ++i)
        text += R"([{"k":)";
    text += "1";
    for (std::size_t i = 0; i < pairs; ++i)
        text += "}]";
    return text;
}

TEST(ParseJson, RefusesWhatIsNotOneValueOfAtMostTheDepthLimit) {
    std::string objects;
    for (std::size_t i = 0; i < JSON_MAX_DEPTH; ++i)
        objects += R"({"a":)";
    // The 1 sits inside exactly JSON_MAX_DEPTH objects, so this text is as deep as allowed and one
    // array around it is a level too many.
    objects += "1" + std::string(JSON_MAX_DEPTH, '}');
    struct Case {
        std::string text;
        bool read;
    } cases[] = {
        {nested_arrays(JSON_MAX_DEPTH), true},
        {nested_arrays(JSON_MAX_DEPTH + 1), false},
        {objects, true},
        {"[" + objects + "]", false},
        // Arrays and objects count alike, however they alternate.
        {alternating(JSON_MAX_DEPTH / 2), true},
        {alternating(JSON_MAX_DEPTH / 2 + 1), false},
        // Brackets inside strings are text, not nesting.
        {"[\"" + std::string(1000, '[') + "\"]", true},
        // The reply that used to overflow the stack: a deep member, then another.
        {deep_member_object(R"(,"error":"e")"), false},
        {"", false},
        {"{} x", false},
        {"[1,]", false},
        {"\"\\ud800\"", false},
        {"1e400", false},
        {"-1e400", false},
        {"1e-400", true},
        {" {\"a\": [true, null, 1.5]} ", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_json(c.text).has_value(), c.read) << c.text.substr(0, 60);
    }
}

TEST(ParseJson, GivesTheValueAndShowsEachKeyWithItsDepth) {
    // The callback records keys as they are met, so a repeated key appears twice here although the
    // parsed object keeps one.
    std::vector<std::pair<std::size_t, std::string>> keys;
    auto value = parse_json(
        R"({"a":{"b":[{"c":1}]},"a":2})",
        [&](std::size_t depth, const std::string& key) { keys.emplace_back(depth, key); });
    ASSERT_TRUE(value);
    EXPECT_EQ(value->dump(), R"({"a":2})");  // the last of a repeated key wins
    // Arrays count as levels too: b is at depth 2, the array it holds is level 3, and c in the
    // object inside is at 4.
    std::vector<std::pair<std::size_t, std::string>> expected = {
        {1, "a"}, {2, "b"}, {4, "c"}, {1, "a"}};
    EXPECT_EQ(keys, expected);
}

TEST(JsonNumberText, ShortestTextThatReadsBack) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {100.0, "100"},   // a tie stays plain
        {1000.0, "1e3"},  // the exponent form is shorter
        {0.5, "0.5"},
        {-1.5, "-1.5"},
        {0.1, "0.1"},
        {0.001, "1e-3"},
        {1.5e-7, "1.5e-7"},
        {1e300, "1e300"},
        {-1e-300, "-1e-300"},
        {1e21, "1e21"},
        {123456.789, "123456.789"},
        {0.7333333333333333, "0.7333333333333333"},
        {1.7976931348623157e308, "1.7976931348623157e308"},
        {5e-324, "5e-324"},
        {9007199254740993.0, "9007199254740992"},
        {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& c : cases) {
        std::string text = json_number_text(c.value);
        EXPECT_EQ(text, c.text) << c.value;
        // Infinity is written as null, which from_chars could not read back as a number.
        if (std::isfinite(c.value)) {
            double back = 0;
            auto read = std::from_chars(text.data(), text.data() + text.size(), back);
            // from_chars stops at the first byte it cannot use, so the end pointer proves that the
            // whole text was read as one number.
            EXPECT_EQ(read.ptr, text.data() + text.size()) << text;
            // Zero and minus zero compare equal, so a lost sign would go unnoticed here; the text
            // comparison above catches it. The literal 9007199254740993.0 has no exact double and
            // is already 9007199254740992 in the table.
            EXPECT_EQ(back, c.value) << text;
        }
    }
}

TEST(DescribeJsonValue, NamesTheValueFound) {
    struct Case {
        const char* json;
        const char* described;
    } cases[] = {
        {"null", "null"},
        {"true", "boolean `true`"},
        {"-7", "integer `-7`"},
        {"18446744073709551615", "integer `18446744073709551615`"},
        {"2.50", "floating point `2.5`"},
        {"1E300", "floating point `1e300`"},
        {"0.00000015", "floating point `1.5e-7`"},
        {"12.0", "floating point `12`"},
        {R"("a\"b\\c\n")", R"(string "a\"b\\c\n")"},
        {"[]", "sequence"},
        {"{}", "map"},
    };
    for (const auto& c : cases) {
        // The result is dereferenced unchecked, so each row must be valid JSON. The description
        // comes from the parsed value, not the source text: 2.50 shows as 2.5, and 12.0 as 12
        // while still called floating point.
        EXPECT_EQ(describe_json_value(*parse_json(c.json)), c.described) << c.json;
    }
}

// Text from files and the page reaches JSON unchecked; writing it must never throw.
TEST(JsonText, CompactInMemberOrderAndToleratesInvalidUtf8) {
    struct Case {
        Json value;
        const char* text;
    } cases[] = {
        {Json::parse(R"({"b": [1, 2.5, null], "a": "x"})"), R"({"b":[1,2.5,null],"a":"x"})"},
        {Json("caf\xC3\xA9 \xE2\x80\x94"), "\"caf\xC3\xA9 \xE2\x80\x94\""},
        {Json("a\xFFz"), "\"a\xEF\xBF\xBDz\""},
        {Json("\xE2\x80"), "\"\xEF\xBF\xBD\""},
        {Json({{"k\xC0", Json::array({"\xED\xA0\x80"})}}),
         "{\"k\xEF\xBF\xBD\":[\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"]}"},
        {Json("line\n\"quoted\"\x01"), R"("line\n\"quoted\"\u0001")"},
    };
    // Invalid bytes become one U+FFFD per ill-formed sequence: the cut-off E2 80 gives one, the
    // surrogate ED A0 80 gives three. Keys are repaired as well as values.
    for (const auto& c : cases)
        EXPECT_EQ(json_text(c.value), c.text);
}

// Hands a value to the writer piece by piece, as a list command hands it its rows.
void write_walk(JsonWriter& out, const Json& value) {
    switch (value.type()) {
        case Json::value_t::object:
            out.begin_object();
            for (const auto& [key, member] : value.items()) {
                // The key goes first, then its value; the recursive call writes a nested object or
                // array in full before the next key.
                out.key(key);
                write_walk(out, member);
            }
            out.end_object();
            break;
        case Json::value_t::array:
            out.begin_array();
            for (const Json& element : value)
                write_walk(out, element);
            out.end_array();
            break;
        case Json::value_t::string:
            out.string(value.get_ref<const std::string&>());
            break;
        case Json::value_t::boolean:
            out.boolean(value.get<bool>());
            break;
        case Json::value_t::number_float:
            out.real(value.get<double>());
            break;
        case Json::value_t::null:
            out.null();
            break;
        default:
            // Signed and unsigned integers both land here, as the parser stores non-negative ones
            // as unsigned. The largest in the cases, 9223372036854775807, just fits int64_t; a
            // greater one would not keep its value.
            out.integer(value.get<int64_t>());
    }
}

TEST(JsonWriter, WritesTheBytesOfTheTree) {
    const Json cases[] = {
        Json::parse(R"([])"),
        Json::parse(R"({})"),
        Json::parse(R"([[], {}, [[]], {"a": {}}, [{"b": []}]])"),
        Json::parse(R"({"b": [1, -2.5, null, true, false], "a": "x", "": ""})"),
        Json::parse(R"([0, -0.0, 1.0, 1e21, 1e-7, 5e-324, 1.7976931348623157e308, 0.1])"),
        Json::parse(R"([9223372036854775807, -9223372036854775808, -1])"),
        Json({{"k\xC0 \"q\"", Json::array({"\xED\xA0\x80", "a\xFFz", "\xE2\x80"})}}),
        Json::array({"line\n\"quoted\"\x01\x1f\x7f \\ /", "caf\xC3\xA9 \xF0\x9F\x99\x82"}),
        Json::array(
            {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}),
    };
    for (const Json& value : cases) {
        // A fresh writer per value starts with no open containers and no text from the case
        // before.
        JsonWriter out;
        write_walk(out, value);
        EXPECT_EQ(out.release(), json_text(value)) << json_text(value);
    }
}

}  // namespace
}  // namespace quorvel
