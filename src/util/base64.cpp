/*
 * Converts between bytes and Base64 text in the URL-safe and the standard alphabet. Both encoders
 * run the same routine and differ in alphabet and padding. There is one real decoder, for the
 * unpadded URL-safe form; the standard decoder checks and strips the padding, translates the two
 * differing characters and hands the rest to it. Decoding accepts just one spelling of any byte
 * string.
 */
#include "util/base64.hpp"

#include <array>
#include <cstdint>

namespace quorvel {
namespace {

constexpr char URL_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr char STD_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string encode(std::string_view bytes, const char* alphabet, bool pad) {
    std::string text;
    // Rounds up to whole groups of four: 4 bytes reserve 8 characters, which is the padded length.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v =
            (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        text.push_back(alphabet[(v >> 18) & 63]);
        text.push_back(alphabet[(v >> 12) & 63]);
        text.push_back(alphabet[(v >> 6) & 63]);
        text.push_back(alphabet[v & 63]);
    }
    std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        // Eight bits fill one character and two bits of the next, the rest being zero: "f" (0x66)
        // gives 25 and 32, "Zg".
        uint32_t v = uint8_t(bytes[i]) << 16;
        text.push_back(alphabet[(v >> 18) & 63]);
        text.push_back(alphabet[(v >> 12) & 63]);
        if (pad)
            text += "==";
    } else if (rest == 2) {
        uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
        text.push_back(alphabet[(v >> 18) & 63]);
        text.push_back(alphabet[(v >> 12) & 63]);
        text.push_back(alphabet[(v >> 6) & 63]);
        if (pad)
            text.push_back('=');
    }
    return text;
}

constexpr std::array<int8_t, 256> url_decode_table() {
    std::array<int8_t, 256> table{};
    // Zero is the value of "A", so characters outside the alphabet need a negative mark.
    for (auto& entry : table)
        entry = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<uint8_t>(URL_ALPHABET[i])] = static_cast<int8_t>(i);
    return table;
}

}  // namespace

std::string base64url_encode(std::string_view bytes) {
    return encode(bytes, URL_ALPHABET, false);
}

std::string base64_encode(std::string_view bytes) {
    return encode(bytes, STD_ALPHABET, true);
}

std::optional<std::string> base64url_decode(std::string_view text) {
    static constexpr auto TABLE = url_decode_table();
    // A single character left after the groups of four carries six bits, too few for a byte.
    if (text.size() % 4 == 1)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() * 3 / 4);
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        int8_t v = TABLE[static_cast<uint8_t>(c)];
        if (v < 0)
            return std::nullopt;
        // Bits already written out are not cleared: they shift off the top, and the masks below
        // ignore them. At most 6 bits are pending before this step, so one byte at a time is
        // enough.
        bits = (bits << 6) | static_cast<uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    // "Zg" leaves four zero bits and passes; "Zh" leaves 0001 and is refused, though both would
    // give "f".
    if (count > 0 && (bits & ((1u << count) - 1)) != 0)
        return std::nullopt;
    return bytes;
}

Result<std::string> decode_base64(std::string_view text) {
    // With the total a multiple of four, the number of "=" must fit the characters before it.
    if (text.size() % 4 != 0)
        return Error("invalid Base64 data");
    std::string url;
    url.reserve(text.size());
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '=') {
            // Padding only at the very end, at most two.
            if (i + 2 < text.size() || ++padding > 2)
                return Error("invalid Base64 data");
            continue;
        }
        // "-" and "_" are refused here because the URL-safe decoder would accept them after the
        // translation.
        if (padding > 0 || c == '-' || c == '_')
            return Error("invalid Base64 data");
        url.push_back(c == '+' ? '-' : c == '/' ? '_' : c);
    }
    std::optional<std::string> bytes = base64url_decode(url);
    if (!bytes)
        return Error("invalid Base64 data");
    return std::move(*bytes);
}

}  // namespace quorvel
