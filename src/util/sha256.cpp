/*
 * Hashes bytes with OpenSSL's SHA-256; the hexadecimal form is built from the raw digest, high
 * half of each byte first.
 */
#include "util/sha256.hpp"

#include <openssl/sha.h>

namespace quorvel {

std::string sha256(std::string_view data) {
    std::string digest(SHA256_DIGEST_LENGTH, '\0');
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(),
           reinterpret_cast<unsigned char*>(digest.data()));
    return digest;
}

std::string sha256_hex(std::string_view data) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string digest = sha256(data);
    std::string text;
    text.reserve(digest.size() * 2);
    // Unsigned, so that byte >> 4 stays within 0 to 15; a negative char would index before HEX.
    for (unsigned char byte : digest) {
        text.push_back(HEX[byte >> 4]);
        text.push_back(HEX[byte & 0x0F]);
    }
    return text;
}

}  // namespace quorvel
