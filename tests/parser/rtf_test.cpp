/*
 * RTF snippets go through rtf_to_text and the UTF-8 text that comes out is compared. The tables
 * cover control words, skipped groups, code pages and Unicode escapes with their fallback
 * characters. A longer sample then combines these, and a generated stream of broken RTF checks
 * that the scan copes with any cut.
 */
#include <gtest/gtest.h>

#include "parser/rtf/rtf_to_text.hpp"

namespace quorvel::parser {
namespace {

TEST(Rtf, ConvertsToPlainText) {
    struct Case {
        std::string_view rtf;
        std::string_view text;
    } cases[] = {
        {"{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;}\\f0\\pard Hello\\par World}",
         "Hello\nWorld"},
        {"caf\\'e9", "caf\u00e9"},
        {"\\u8217 s", "\u2019"},    // s is the fallback character
        {"\\u8217  s", "\u2019s"},  // the second blank is the fallback
        {"\\u-4064 x", "\uf020"},   // the x is the fallback character and is dropped
        {"\\uc0\\u-4064 x", "\uf020x"},
        {"{\\ul underlined\\ulnone } text", "underlined text"},
        {"{\\info{\\title A \\{ B}}Body", "Body"},
        {"A\\par\\par\\par B", "A\n\nB"},
        {"\\tab indented", "indented"},
        {"a\\tab b", "a\tb"},
        {"one\\\ntwo", "one\ntwo"},
        {"one\\\r\ntwo", "one\ntwo"},
        {"\\PAR x", "x"},
        {"  plain\r\ntext  ", "plaintext"},
        {"\\\\ \\{ \\}", "\\ { }"},
        {"a\\~b\\-c\\_d", "a\u00a0b\u00adc\u2011d"},
        {"\\u55296 x\\u1114112 y", ""},  // surrogates and values past U+10FFFF give nothing
        {"\\u- x", "x"},
        {"\\u12-3 x", "x"},  // a misplaced "-" spoils the whole escape
        {"\\fs24-3 x", "-3 x"},
        {"\\'zzq", "q"},
        {"\\'4", "4"},
        {"{\\header Page 1}{\\footer x}{\\footnote y}{\\pict 0102}{\\stylesheet z}{\\colortbl;}"
         "kept",
         "kept"},
        {"{\\rtf1 unbalanced}} }text", "unbalanced text"},
        {"{\\rtf1 {\\info never closed", ""},
        {"\\line a\\page b", "a\nb"},
        {"\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet",
         "\u2014\u2013\u2018\u2019\u201c\u201d\u2022"},
        {"a\\emspace\\enspace b", "a\u2003\u2002b"},
        {"\\5 x\\:y", "x:y"},
        {"trailing\\", "trailing"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtf_to_text(c.rtf), c.text) << c.rtf;
}

// A starred group is dropped whole, nested groups included, and text after its closing brace
// counts again.
TEST(Rtf, StarredDestinationsAreSkipped) {
    EXPECT_EQ(rtf_to_text("{\\*\\generator Writer;}Text"), "Text");
    EXPECT_EQ(rtf_to_text("{\\*\\expandedcolortbl;;}{\\*\\listtable{\\list x}}A"), "A");
    // Only directly after "{" does the star mark a destination; elsewhere it is text.
    EXPECT_EQ(rtf_to_text("{\n\\*\\generator W;}a\\*b {x\\* y}"), "a*b x* y");
}

// Escaped bytes can belong together: in page 932 the pair 93 fa is one character, so the bytes
// cannot be decoded one at a time. With no page given, or an unknown one such as 77777, byte 92
// still gives the right single quote.
TEST(Rtf, CodePagesDecodeEscapesAndStrayBytes) {
    struct Case {
        std::string_view rtf;
        std::string_view text;
    } cases[] = {
        {"\\'92", "\u2019"},
        {"{\\rtf1\\ansi\\ansicpg1252 It\\'92s \\'93quoted\\'94\\'85}",
         "It\u2019s \u201cquoted\u201d\u2026"},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}", "\u041f\u0440\u0438"},
        {"{\\rtf1\\mac \\'d5}", "\u2019"},
        {"{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa}", "\u65e5"},
        {"{\\rtf1\\ansi\\ansicpg77777 \\'92}", "\u2019"},
        // Raw UTF-8 stays as it is; a byte that starts no UTF-8 character goes through the page.
        {"caf\xc3\xa9 na\xefve", "caf\u00e9 na\u00efve"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtf_to_text(c.rtf), c.text) << c.rtf;
}

TEST(Rtf, UnicodeFallbacksFollowUcAndItsGroup) {
    struct Case {
        std::string_view rtf;
        std::string_view text;
    } cases[] = {
        {"\\u8217\\'92s", "\u2019s"},
        {"\\uc2\\u8217\\'92?s", "\u2019s"},
        {"\\uc0\\u8230 more", "\u2026more"},
        {"{\\uc0 \\u8230}\\u8230?x", "\u2026\u2026x"},
        {"\\u8230\\par next", "\u2026\nnext"},
        {"\\u8230{x}", "\u2026x"},
        {"\\u-10179?\\u-8704?!", "\U0001F600!"},
        {"\\u-8704?x", "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtf_to_text(c.rtf), c.text) << c.rtf;
}

// What Scrivener 3 on a Mac writes: Cocoa RTF with backslash-newline paragraphs.
TEST(Rtf, CocoaRtfGivesCleanParagraphs) {
    std::string_view rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2639\n"
        "\\cocoatextscaling0\\cocoaplatform0{\\fonttbl\\f0\\fnil\\fcharset0 Palatino-Roman;}\n"
        "{\\colortbl;\\red255\\green255\\blue255;}\n"
        "{\\*\\expandedcolortbl;;}\n"
        "\\paperw11900\\paperh16840\\margl1440\\margr1440\\vieww11520\\viewh8400\\viewkind0\n"
        "\\pard\\tx560\\tx1120\\pardirnatural\\partightenfactor0\n"
        "\n"
        "\\f0\\fs26 \\cf0 She didn\\'92t look back.\\\n"
        "\\\n"
        "\\'93Wait,\\'94 he said\\uc0\\u8230  and then nothing.\\\n"
        "The caf\\'e9 closed at nine.}";
    EXPECT_EQ(rtf_to_text(rtf),
              "She didn\u2019t look back.\n\n\u201cWait,\u201d he said\u2026 and then "
              "nothing.\nThe caf\u00e9 closed at nine.");
}

// Any input gives some text: cut and shuffled RTF must never read out of bounds.
TEST(Rtf, DamagedInputNeverBreaksTheScan) {
    // Many pieces are only the start of an escape, so random neighbours complete them wrongly or
    // not at all. "\\ansicpg" followed by "932" can switch to a two-byte page, where \x93 waits
    // for a second byte.
    const std::string_view pieces[] = {
        "{",   "}",     "\\",        "\\'", "\\'9", "\\u",  "\\u-", "\\uc",      "2",   "-",   " ",
        "\\*", "\\par", "\\fonttbl", "a",   "\xc3", "\xa9", "\n",   "\\ansicpg", "932", "\x93"};
    uint32_t seed = 12345;
    for (int round = 0; round < 2000; ++round) {
        std::string rtf;
        for (int i = 0; i < 24; ++i) {
            // The fixed seed makes each run test the same inputs. The arithmetic wraps at 32 bits,
            // and the upper bits are used because the low bits of such a generator repeat quickly.
            seed = seed * 1103515245 + 12345;
            rtf += pieces[(seed >> 16) % std::size(pieces)];
        }
        // Steps of 7 do not line up with the pieces, so cuts also fall inside escapes.
        for (std::size_t cut = 0; cut <= rtf.size(); cut += 7) {
            std::string text = rtf_to_text(std::string_view(rtf).substr(0, cut));
            // The bound allows four bytes of text for each input byte plus a little slack, so
            // output that grows out of proportion fails.
            EXPECT_LE(text.size(), 4 * cut + 8);
        }
    }
}

}  // namespace
}  // namespace quorvel::parser
