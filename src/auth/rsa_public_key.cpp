/*
 * Turns the modulus and exponent of a JSON Web Key into an OpenSSL public key and checks RS256
 * signatures with it. from_jwk decodes both numbers, refuses a short modulus and passes them to
 * OpenSSL as a parameter list from which the key is built. The key is held as a shared pointer to
 * void, so the header needs no OpenSSL types and copies of an RsaPublicKey share one key.
 */
#include "auth/rsa_public_key.hpp"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include <optional>
#include <string>

#include "util/base64.hpp"
#include "util/json.hpp"

namespace quorvel::auth {
namespace {

// Keys smaller than this are refused: they can be factored.
constexpr int MIN_MODULUS_BITS = 2048;

struct BnDeleter {
    void operator()(BIGNUM* bn) const { BN_free(bn); }
};
struct ParamBldDeleter {
    void operator()(OSSL_PARAM_BLD* bld) const { OSSL_PARAM_BLD_free(bld); }
};
struct ParamDeleter {
    void operator()(OSSL_PARAM* params) const { OSSL_PARAM_free(params); }
};
struct CtxDeleter {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
struct MdCtxDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using BnPtr = std::unique_ptr<BIGNUM, BnDeleter>;

// A member that is missing, does not decode or decodes to no bytes gives nullopt alike, so callers
// need one test.
std::optional<std::string> member_bytes(const Json& jwk, const char* name) {
    auto text = string_member(jwk, name);
    if (!text)
        return std::nullopt;
    auto bytes = base64url_decode(*text);
    if (!bytes || bytes->empty())
        return std::nullopt;
    return bytes;
}

// Reads the bytes as an unsigned big-endian number: "AQAB" decodes to 01 00 01, which becomes
// 65537.
BnPtr to_bignum(const std::string& bytes) {
    return BnPtr(BN_bin2bn(reinterpret_cast<const unsigned char*>(bytes.data()),
                           static_cast<int>(bytes.size()), nullptr));
}

}  // namespace

void RsaPublicKey::Deleter::operator()(void* key) const {
    EVP_PKEY_free(static_cast<EVP_PKEY*>(key));
}

Result<RsaPublicKey> RsaPublicKey::from_jwk(const Json& jwk) {
    if (!jwk.is_object() || jwk.value("kty", Json()) != "RSA")
        return Error("signing key is not an RSA key");
    auto n = member_bytes(jwk, "n");
    auto e = member_bytes(jwk, "e");
    if (!n || !e)
        return Error("signing key lacks its modulus or exponent");
    BnPtr modulus = to_bignum(*n);
    BnPtr exponent = to_bignum(*e);
    if (!modulus || !exponent)
        return Error("signing key could not be read");
    // Leading zero bits do not count: 256 bytes starting with 0x7f hold 2047 bits and are refused.
    if (BN_num_bits(modulus.get()) < MIN_MODULUS_BITS)
        return Error("signing key is too short");

    // The builder keeps pointers to the two numbers until OSSL_PARAM_BLD_to_param copies them, so
    // modulus and exponent must outlive that call.
    std::unique_ptr<OSSL_PARAM_BLD, ParamBldDeleter> builder(OSSL_PARAM_BLD_new());
    if (!builder || !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, modulus.get()) ||
        !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, exponent.get()))
        return Error("signing key could not be read");
    std::unique_ptr<OSSL_PARAM, ParamDeleter> params(OSSL_PARAM_BLD_to_param(builder.get()));
    std::unique_ptr<EVP_PKEY_CTX, CtxDeleter> ctx(
        EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* key = nullptr;
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) <= 0 ||
        EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) <= 0)
        return Error("signing key could not be read");
    return RsaPublicKey(std::shared_ptr<void>(key, Deleter()));
}

bool RsaPublicKey::verify_rs256(std::string_view input, std::string_view signature) const {
    auto* key = static_cast<EVP_PKEY*>(m_key.get());
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    // No padding is set because PKCS#1 v1.5, which RS256 requires, is OpenSSL's default for RSA
    // keys.
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key) != 1)
        return false;
    // A mismatch gives 0 and other failures may give a negative value; comparing with 1 turns both
    // into false.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                            signature.size(), reinterpret_cast<const unsigned char*>(input.data()),
                            input.size()) == 1;
}

}  // namespace quorvel::auth
