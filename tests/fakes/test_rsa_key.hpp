// RSA key pairs made by a test or a fake, for signing RS256 tokens.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "util/json.hpp"

namespace quorvel::fakes {

class TestRsaKey {
public:
    // Throws std::runtime_error when OpenSSL cannot make a key.
    static TestRsaKey generate(int bits = 2048);

    // RSASSA-PKCS1-v1_5 with SHA-256: the raw signature bytes.
    std::string sign_rs256(std::string_view input) const;
    // The public half as a JSON Web Key.
    Json public_jwk(const std::string& kid) const;

private:
    explicit TestRsaKey(std::shared_ptr<void> key) : m_key(std::move(key)) {}
    std::shared_ptr<void> m_key;  // EVP_PKEY
};

// "header.payload.signature" from JSON parts and raw signature bytes.
std::string compact_jws(const Json& header, const Json& payload, std::string_view signature);
// A token signed with the key; the header is used as given.
std::string sign_jwt(const TestRsaKey& key, const Json& header, const Json& payload);

}  // namespace quorvel::fakes
