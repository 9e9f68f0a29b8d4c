/*
 * Makes RSA keys with OpenSSL, signs with them, and writes the public half and the tokens in their
 * JSON web forms. The key sits behind a shared pointer, so copies of a TestRsaKey use the same
 * one. sign_jwt signs the text it returns, while compact_jws joins on whatever signature bytes it
 * is given, unchecked. OpenSSL failures that are detected throw std::runtime_error.
 */
#include "fakes/test_rsa_key.hpp"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <stdexcept>

#include "util/base64.hpp"

namespace quorvel::fakes {
namespace {

struct MdCtxDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct BnDeleter {
    void operator()(BIGNUM* bn) const { BN_free(bn); }
};

std::string bignum_bytes(const EVP_PKEY* key, const char* name) {
    // Null makes OpenSSL allocate the number; the caller then owns it.
    BIGNUM* raw = nullptr;
    if (!EVP_PKEY_get_bn_param(key, name, &raw))
        throw std::runtime_error("cannot read RSA key");
    std::unique_ptr<BIGNUM, BnDeleter> bn(raw);
    // The shortest big-endian form, as a JSON Web Key needs: 65537 takes three bytes, 01 00 01,
    // which encode as "AQAB".
    std::string bytes(static_cast<std::size_t>(BN_num_bytes(bn.get())), '\0');
    BN_bn2bin(bn.get(), reinterpret_cast<unsigned char*>(bytes.data()));
    return bytes;
}

}  // namespace

TestRsaKey TestRsaKey::generate(int bits) {
    EVP_PKEY* key = EVP_RSA_gen(static_cast<unsigned int>(bits));
    if (!key)
        throw std::runtime_error("cannot generate an RSA key");
    // The deleter is stored with the pointer, so the void type still frees the key correctly when
    // the last copy goes.
    return TestRsaKey(
        std::shared_ptr<void>(key, [](void* k) { EVP_PKEY_free(static_cast<EVP_PKEY*>(k)); }));
}

std::string TestRsaKey::sign_rs256(std::string_view input) const {
    auto* key = static_cast<EVP_PKEY*>(m_key.get());
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    std::size_t size = 0;
    // With a null output buffer, EVP_DigestSign only reports the largest size the signature may
    // take.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &size,
                       reinterpret_cast<const unsigned char*>(input.data()), input.size()) != 1)
        throw std::runtime_error("cannot sign");
    std::string signature(size, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(input.data()), input.size()) != 1)
        throw std::runtime_error("cannot sign");
    // The second call sets size to the bytes really written.
    signature.resize(size);
    return signature;
}

Json TestRsaKey::public_jwk(const std::string& kid) const {
    auto* key = static_cast<EVP_PKEY*>(m_key.get());
    Json jwk = Json::object();
    jwk["kty"] = "RSA";
    jwk["use"] = "sig";
    jwk["alg"] = "RS256";
    jwk["kid"] = kid;
    jwk["n"] = base64url_encode(bignum_bytes(key, OSSL_PKEY_PARAM_RSA_N));
    jwk["e"] = base64url_encode(bignum_bytes(key, OSSL_PKEY_PARAM_RSA_E));
    return jwk;
}

std::string compact_jws(const Json& header, const Json& payload, std::string_view signature) {
    return base64url_encode(header.dump()) + "." + base64url_encode(payload.dump()) + "." +
           base64url_encode(signature);
}

std::string sign_jwt(const TestRsaKey& key, const Json& header, const Json& payload) {
    // The signature covers the encoded text, so this same string must go into the token.
    std::string input = base64url_encode(header.dump()) + "." + base64url_encode(payload.dump());
    return input + "." + base64url_encode(key.sign_rs256(input));
}

}  // namespace quorvel::fakes
