/*
 * Draws bytes from OpenSSL's generator and shapes sixteen of them into a UUID. A failed draw is an
 * error value for direct callers but ends the program during UUID creation.
 */
#include "util/random.hpp"

#include <openssl/err.h>
#include <openssl/rand.h>

#include <array>
#include <cstdint>

namespace quorvel {

Result<std::string> secure_random_bytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (count > 0 &&
        RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1)
        return Error("secure random source failed: " + std::to_string(ERR_get_error()));
    return bytes;
}

std::string new_uuid_v4() {
    // Without the random source no record id can be made safely; that is not recoverable.
    std::string raw = MUST(secure_random_bytes(16));
    // The high four bits carry the version: 0xAB becomes 0x4B.
    raw[6] = static_cast<char>((static_cast<uint8_t>(raw[6]) & 0x0F) | 0x40);
    // The top two bits carry the variant: 0xFF becomes 0xBF, so this digit is 8, 9, a or b.
    raw[8] = static_cast<char>((static_cast<uint8_t>(raw[8]) & 0x3F) | 0x80);
    static constexpr char HEX[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        // Gives groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        auto byte = static_cast<uint8_t>(raw[i]);
        text.push_back(HEX[byte >> 4]);
        text.push_back(HEX[byte & 0x0F]);
    }
    return text;
}

}  // namespace quorvel
