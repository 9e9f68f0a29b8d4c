// An RSA public key from a JSON Web Key, for checking RS256 signatures.
#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "util/json_fwd.hpp"
#include "util/result.hpp"

namespace quorvel::auth {

class RsaPublicKey {
public:
    // From a JWK object with "kty" "RSA" and its base64url "n" and "e".
    static Result<RsaPublicKey> from_jwk(const Json& jwk);

    // RSASSA-PKCS1-v1_5 with SHA-256 over the input.
    bool verify_rs256(std::string_view input, std::string_view signature) const;

private:
    struct Deleter {
        void operator()(void* key) const;
    };
    explicit RsaPublicKey(std::shared_ptr<void> key) : m_key(std::move(key)) {}
    // An EVP_PKEY; shared so a cached key can be used while the cache is renewed.
    std::shared_ptr<void> m_key;
};

}  // namespace quorvel::auth
