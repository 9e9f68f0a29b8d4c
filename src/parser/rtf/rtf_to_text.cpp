/*
 * Extracts plain text from RTF in two stages: a scanner walks the bytes once and appends text as
 * it goes, then a tidying pass trims the lines. The scanner dispatches on braces, backslashes and
 * raw text, and its handlers share one read position that each must move forward. Groups scope the
 * fallback length and the skipping of unwanted content, while the code page holds until another
 * control word changes it. Output passes through a fallback counter, so a replacement written
 * after a Unicode escape is dropped.
 */
#include "parser/rtf/rtf_to_text.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "parser/manuscript_text.hpp"
#include "text/codepage.hpp"
#include "text/utf8.hpp"
#include "text/white_space.hpp"
#include "util/hex.hpp"

namespace quorvel::parser {

namespace {

constexpr std::string_view SKIPPED_DESTINATIONS[] = {
    "info", "pict", "header", "footer", "fonttbl", "colortbl", "footnote", "stylesheet"};

struct NamedCharacter {
    std::string_view name;
    char32_t character;
};

constexpr NamedCharacter NAMED_CHARACTERS[] = {
    {"emdash", 0x2014}, {"endash", 0x2013},    {"lquote", 0x2018},
    {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
    {"bullet", 0x2022}, {"emspace", 0x2003},   {"enspace", 0x2002},
};

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A control word's parameter: "-" and digits, as written. None for a lone "-" or out of range.
std::optional<int32_t> parse_parameter(std::string_view digits) {
    bool negative = !digits.empty() && digits[0] == '-';
    if (negative)
        digits.remove_prefix(1);
    if (digits.empty())
        return std::nullopt;
    int64_t value = 0;
    for (char c : digits) {
        if (!is_digit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
        // The extra 1 lets the magnitude 2147483648 through, which is valid only with a minus
        // sign; the range check after the sign is applied rejects it as a positive number.
        // Stopping here also keeps the 64-bit value from overflowing on long input.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

class RtfScanner {
public:
    explicit RtfScanner(std::string_view rtf) : m_in(rtf) { m_out.reserve(rtf.size() / 2); }

    // Good for one call, as it moves the output away. The order of the branches matters: braces
    // are counted even while skipping, or the end of the skipped group could not be found.
    std::string scan() {
        while (m_pos < m_in.size()) {
            char c = m_in[m_pos];
            // Raw line breaks are not tokens: "{\n\*" still starts a starred group.
            bool group_start =
                std::exchange(m_group_start, c == '\n' || c == '\r' ? m_group_start : c == '{');
            if (c == '{') {
                open_group();
            } else if (c == '}') {
                close_group();
            } else if (c == '\n' || c == '\r') {
                ++m_pos;
            } else if (m_skipping) {
                // Steps over the escaped character too, so "\}" inside a skipped group does not
                // count as its closing brace. This may pass the end of the input, which the loop
                // condition allows.
                m_pos += c == '\\' ? 2 : 1;
            } else if (c == '\\') {
                if (m_pos + 1 >= m_in.size())
                    break;
                control(group_start);
            } else {
                raw_text();
            }
        }
        return std::move(m_out);
    }

private:
    void open_group() {
        ++m_depth;
        m_uc_stack.push_back(m_uc);
        m_fallback = 0;
        ++m_pos;
    }

    void close_group() {
        // Compared before the depth drops, so nested groups inside the skipped one leave skipping
        // on, and only the brace of the group where it began ends it.
        if (m_skipping && m_depth == m_skip_depth)
            m_skipping = false;
        --m_depth;
        if (!m_uc_stack.empty()) {
            m_uc = m_uc_stack.back();
            m_uc_stack.pop_back();
        }
        m_fallback = 0;
        ++m_pos;
    }

    // Skips from the current position to the end of the innermost open group; text that group gave
    // earlier stays in the output.
    void skip_group() {
        m_skipping = true;
        m_skip_depth = m_depth;
    }

    // Text that a \uN fallback may replace.
    bool take_fallback() {
        if (m_fallback == 0)
            return false;
        --m_fallback;
        return true;
    }

    void emit(char32_t c) {
        if (!take_fallback())
            text::append_utf8(c, m_out);
    }

    // Breaks are structure, not fallback text: they always count and end a fallback run.
    void emit_break(char c) {
        m_fallback = 0;
        m_out += c;
    }

    void emit_code_page_byte(uint8_t byte) {
        // A dropped fallback byte must not reach the decoder, so the counter is asked first.
        if (take_fallback())
            return;
        if (!m_decoder)
            m_decoder = text::CodePageDecoder::windows(1252);
        m_decoder->decode(byte, m_out);
    }

    void raw_text() {
        auto byte = static_cast<uint8_t>(m_in[m_pos]);
        if (byte < 0x80) {
            emit(byte);
            ++m_pos;
            return;
        }
        std::size_t length;
        char32_t c = text::decode_utf8(m_in, m_pos, length);
        // A real U+FFFD takes three bytes in UTF-8, so a length of 1 means an invalid byte, which
        // is then read through the code page. A valid sequence is copied as it stands and counts
        // as one fallback character, however many bytes it has.
        if (c == 0xFFFD && length == 1) {
            emit_code_page_byte(byte);
        } else if (!take_fallback()) {
            m_out.append(m_in.substr(m_pos, length));
        }
        m_pos += length;
    }

    // Needs a character after the backslash, which scan() has checked.
    void control(bool group_start) {
        char next = m_in[m_pos + 1];
        switch (next) {
            case '\\':
            case '{':
            case '}':
                emit(static_cast<char32_t>(next));
                m_pos += 2;
                return;
            case '~':
                emit(0x00A0);
                m_pos += 2;
                return;
            case '-':
                emit(0x00AD);
                m_pos += 2;
                return;
            case '_':
                emit(0x2011);
                m_pos += 2;
                return;
            case '\n':
            // For a backslash before "\r\n" the break is emitted at "\r", and scan() then drops
            // the raw "\n", so the pair gives one line feed.
            case '\r':
                emit_break('\n');
                m_pos += 2;
                return;
            case '\'':
                hex_escape();
                return;
            case '*':
                // Only "{\*" marks a destination; elsewhere the symbol is text.
                if (group_start) {
                    skip_group();
                    m_pos += 2;
                    return;
                }
                break;
            default:
                break;
        }
        if (is_letter(next)) {
            control_word();
            return;
        }
        // A control symbol we do not know: its character is text, except a delimiting space
        // or a parameter.
        ++m_pos;
        // Any other symbol is left at m_pos, and the main loop reads it as ordinary text.
        if (next == ' ') {
            ++m_pos;
        } else if (is_digit(next)) {
            while (m_pos < m_in.size() && is_digit(m_in[m_pos]))
                ++m_pos;
            if (m_pos < m_in.size() && m_in[m_pos] == ' ')
                ++m_pos;
        }
    }

    void hex_escape() {
        m_pos += 2;
        // With fewer than two characters left there is no byte to build; what remains is scanned
        // as text.
        if (m_pos + 2 > m_in.size())
            return;
        int high = hex_digit_value(m_in[m_pos]);
        int low = hex_digit_value(m_in[m_pos + 1]);
        if (high < 0 || low < 0) {
            std::size_t length = 1;
            // The second character may be a multi-byte UTF-8 sequence; its full length is skipped
            // so that no stray continuation bytes are left to decode as code page text.
            if (static_cast<uint8_t>(m_in[m_pos + 1]) >= 0x80)
                text::decode_utf8(m_in, m_pos + 1, length);
            m_pos += 1 + length;
            return;
        }
        m_pos += 2;
        // For "\'e9" the digits are 14 and 9, giving 14 * 16 + 9 = 233, which is "é" in
        // Windows-1252.
        emit_code_page_byte(static_cast<uint8_t>(high * 16 + low));
    }

    void control_word() {
        std::size_t start = ++m_pos;
        while (m_pos < m_in.size() && is_letter(m_in[m_pos]))
            ++m_pos;
        std::string_view name = m_in.substr(start, m_pos - start);
        std::size_t parameter_start = m_pos;
        if (m_pos < m_in.size() && (m_in[m_pos] == '-' || is_digit(m_in[m_pos]))) {
            // A Unicode escape's number is the whole run of "-" and digits, so "\u12-3" is one
            // malformed escape rather than a form feed followed by text.
            bool unicode = name == "u";
            ++m_pos;
            while (m_pos < m_in.size() &&
                   (is_digit(m_in[m_pos]) || (unicode && m_in[m_pos] == '-')))
                ++m_pos;
        }
        std::string_view parameter = m_in.substr(parameter_start, m_pos - parameter_start);
        // One space after a control word is its delimiter and not text; a second space would be
        // kept.
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;
        apply(name, parameter);
    }

    void apply(std::string_view name, std::string_view parameter) {
        if (name == "par" || name == "line" || name == "page") {
            emit_break('\n');
        } else if (name == "tab") {
            emit_break('\t');
        } else if (name == "u" && !parameter.empty()) {
            unicode_escape(parameter);
        } else if (name == "uc") {
            auto count = parse_parameter(parameter);
            m_uc = count && *count >= 0 ? static_cast<uint32_t>(*count) : 1;
        } else if (name == "ansicpg") {
            auto number = parse_parameter(parameter);
            m_decoder = text::CodePageDecoder::windows(
                number && *number > 0 ? static_cast<uint32_t>(*number) : 1252);
        } else if (name == "mac") {
            m_decoder = text::CodePageDecoder::mac_roman();
        } else {
            // Other control words, such as formatting, match neither table and give nothing, while
            // the text after them is still read.
            for (auto skipped : SKIPPED_DESTINATIONS) {
                if (name == skipped) {
                    skip_group();
                    return;
                }
            }
            for (const auto& named : NAMED_CHARACTERS) {
                if (name == named.name) {
                    emit(named.character);
                    return;
                }
            }
        }
    }

    void unicode_escape(std::string_view parameter) {
        auto value = parse_parameter(parameter);
        // A malformed number returns before the fallback count is set, so the text after it is
        // kept.
        if (!value)
            return;
        // Values above 32767 are commonly written as negative 16-bit numbers: -10179 + 65536 =
        // 55357, which is 0xD83D.
        int64_t code = *value < 0 ? int64_t{*value} + 65536 : *value;
        // Taking the stored half clears it, so a high half followed by anything but a low one is
        // dropped, as is a low half on its own.
        std::optional<char32_t> high = std::exchange(m_high_surrogate, std::nullopt);
        if (code >= 0xD800 && code <= 0xDBFF) {
            // Characters beyond the BMP are written as two escapes, one per UTF-16 half.
            m_high_surrogate = static_cast<char32_t>(code);
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            // The halves 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            if (high)
                emit(0x10000 + ((*high - 0xD800) << 10) + (static_cast<char32_t>(code) - 0xDC00));
        } else if (code >= 0 && code <= 0x10FFFF) {
            emit(static_cast<char32_t>(code));
        }
        // The characters that stand in for this one in readers without Unicode follow.
        m_fallback = m_uc;
    }

    std::string_view m_in;
    std::size_t m_pos = 0;
    std::string m_out;
    int64_t m_depth = 0;
    bool m_skipping = false;
    bool m_group_start = false;  // the last token was "{"
    int64_t m_skip_depth = 0;
    uint32_t m_uc = 1;
    std::vector<uint32_t> m_uc_stack;
    uint32_t m_fallback = 0;
    std::optional<text::CodePageDecoder> m_decoder;
    std::optional<char32_t> m_high_surrogate;
};

// Trims every line, keeps at most one empty line in a row and trims the whole.
std::string tidy_lines(std::string_view produced) {
    std::string out;
    out.reserve(produced.size());
    bool previous_empty = false;
    bool first = true;
    for (std::string_view line : split_lines(produced)) {
        line = text::trim(line);
        bool empty = line.empty();
        // "a", two blank lines and "b" come out as "a", one blank line and "b". Blank lines at
        // either end also pass here, and the final trim removes them.
        if (!(empty && previous_empty)) {
            if (!first)
                out += '\n';
            out.append(line);
            first = false;
        }
        previous_empty = empty;
    }
    return std::string(text::trim(out));
}

}  // namespace

// The scanned string is a temporary that lives until the full expression ends, so the view
// tidy_lines takes of it stays valid, and the result is a string of its own.
std::string rtf_to_text(std::string_view rtf) {
    return tidy_lines(RtfScanner(rtf).scan());
}

}  // namespace quorvel::parser
