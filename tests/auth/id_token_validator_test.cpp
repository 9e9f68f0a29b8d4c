/*
 * Runs validate_id_token against a local fake identity provider that signs tokens with its own RSA
 * key and serves the matching key set. The fixture points the settings at that provider and keeps
 * one ProviderKeys per test, so keys fetched by one validation are there for the next. Refusals
 * are checked by exact text, which shows which check stopped the token. The remaining tests count
 * key set fetches across a key rotation and validate with cached keys after the provider is gone.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "auth/id_token_validator.hpp"
#include "fakes/fake_identity_provider.hpp"
#include "util/base64.hpp"

namespace quorvel::auth {
namespace {

using fakes::FakeIdentityProvider;
using fakes::TestRsaKey;

constexpr const char* CLIENT_ID = "ClientId0123456789abcdefghijklmn";

// Builds a token whose HMAC-SHA256 signature is correct for the given secret. A validator that let
// the header choose the algorithm, and used public key material as the secret, would accept it.
std::string hs256_token(const Json& header, const Json& payload, const std::string& secret) {
    std::string input = base64url_encode(header.dump()) + "." + base64url_encode(payload.dump());
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(input.data()), input.size(), mac, &size);
    // HMAC sets size to the bytes it wrote, 32 for SHA-256. The rest of the buffer is
    // uninitialized and must stay out of the token.
    return input + "." + base64url_encode(std::string(reinterpret_cast<char*>(mac), size));
}

class IdTokenValidatorTest : public ::testing::Test {
protected:
    // The provider has to exist before the settings are filled, since its base URL is known only
    // then. Both sides get the same client id, otherwise the audience check would refuse the good
    // tokens too.
    IdTokenValidatorTest() : provider(CLIENT_ID) {
        settings = config::built_in_settings();
        settings.auth_client_id = CLIENT_ID;
        settings.auth_base_url = provider.base_url();
    }

    // Uses the fixture's keys, so validations within one test share a cache, while the next test
    // starts with an empty one.
    Result<std::string> validate(const std::string& token) {
        return validate_id_token(token, settings, keys, std::chrono::system_clock::now());
    }

    // Gives a valid claim set with changes laid over it: null removes a claim, another value
    // replaces or adds it. For example, {"sub": "auth0|admin"} changes the subject and leaves the
    // expiry 600 seconds ahead.
    Json claims(const Json& changes = Json::object()) {
        auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
        Json payload = {{"iss", provider.issuer()},
                        {"sub", "auth0|u1"},
                        {"aud", CLIENT_ID},
                        {"iat", now},
                        {"exp", now + 600}};
        for (const auto& [name, value] : changes.items()) {
            if (value.is_null())
                payload.erase(name);
            else
                payload[name] = value;
        }
        return payload;
    }

    FakeIdentityProvider provider;
    config::Settings settings;
    ProviderKeys keys{std::chrono::milliseconds(2000)};
};

TEST_F(IdTokenValidatorTest, AcceptsTheProvidersOwnTokens) {
    EXPECT_EQ(MUST(validate(provider.make_id_token())), "auth0|fake-user");
    // The audience may also be a list, as long as the client id is among its entries.
    EXPECT_EQ(MUST(validate(provider.make_id_token({{"aud", {"other", CLIENT_ID}}}))),
              "auth0|fake-user");
}

TEST_F(IdTokenValidatorTest, RefusesForgedAndBrokenTokens) {
    // A sound key pair that the provider does not publish, so tokens signed with it are well
    // formed and fail only on trust.
    TestRsaKey foreign = TestRsaKey::generate();
    Json rs256 = {{"alg", "RS256"}, {"typ", "JWT"}, {"kid", provider.kid()}};
    std::string good = provider.make_id_token();
    // Joins a changed payload to the signature cut from the good token after its last dot. Header
    // and key id still match, so only the signature check can notice.
    std::string tampered = fakes::compact_jws(rs256, claims({{"sub", "auth0|admin"}}),
                                              *base64url_decode(good.substr(good.rfind('.') + 1)));
    // The public modulus is public: an HS256 token keyed with it is the classic confusion.
    std::string modulus = *base64url_decode(provider.key().public_jwk("k")["n"].get<std::string>());
    auto now = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    // Most rows spoil one thing in an otherwise valid token. The foreign key shows two stages:
    // under the provider's key id the signature fails, under its own id no key is found. An expiry
    // given as text counts as missing although its time lies ahead, and a numeric or empty subject
    // counts as none. The "two parts" row is the good token without its signature.
    struct Case {
        const char* name;
        std::string token;
        const char* error;
    } cases[] = {
        {"foreign key, provider's kid", fakes::sign_jwt(foreign, rs256, claims()),
         "Invalid identity token: bad signature"},
        {"foreign key, own kid",
         fakes::sign_jwt(foreign, {{"alg", "RS256"}, {"kid", "someone-else"}}, claims()),
         "Invalid identity token: unknown signing key"},
        {"payload changed after signing", tampered, "Invalid identity token: bad signature"},
        {"wrong issuer", provider.make_id_token({{"iss", "https://evil.example/"}}),
         "Invalid identity token: wrong issuer"},
        {"no issuer", provider.make_id_token({{"iss", nullptr}}),
         "Invalid identity token: wrong issuer"},
        {"wrong audience", provider.make_id_token({{"aud", "AnotherClient"}}),
         "Invalid identity token: wrong audience"},
        {"audience list without us", provider.make_id_token({{"aud", {"a", "b"}}}),
         "Invalid identity token: wrong audience"},
        {"expired", provider.make_id_token({{"exp", now - 3600}}),
         "Invalid identity token: expired"},
        {"no expiry", provider.make_id_token({{"exp", nullptr}}),
         "Invalid identity token: no expiry"},
        {"expiry as text", provider.make_id_token({{"exp", std::to_string(now + 600)}}),
         "Invalid identity token: no expiry"},
        {"alg none", fakes::compact_jws({{"alg", "none"}, {"kid", provider.kid()}}, claims(), ""),
         "Invalid identity token: algorithm not accepted"},
        {"alg HS256", hs256_token({{"alg", "HS256"}, {"kid", provider.kid()}}, claims(), modulus),
         "Invalid identity token: algorithm not accepted"},
        {"no kid", fakes::sign_jwt(provider.key(), {{"alg", "RS256"}}, claims()),
         "Invalid identity token: no key id"},
        {"missing sub", provider.make_id_token({{"sub", nullptr}}),
         "Invalid identity token: no subject"},
        {"empty sub", provider.make_id_token({{"sub", ""}}), "Invalid identity token: no subject"},
        {"numeric sub", provider.make_id_token({{"sub", 42}}),
         "Invalid identity token: no subject"},
        {"two parts", good.substr(0, good.rfind('.')),
         "Invalid identity token: not a compact JSON Web Signature"},
        {"garbage", "a.b.c", "Invalid identity token: malformed token"},
    };
    for (const auto& c : cases) {
        auto result = validate(c.token);
        ASSERT_TRUE(result.is_error()) << c.name;
        EXPECT_EQ(result.error(), c.error) << c.name;
    }
}

// Two prefetches and one validation cost a single fetch, so a key set that is already held is
// reused.
TEST_F(IdTokenValidatorTest, KeysAreCachedAndRenewedWhenTheProviderRotates) {
    MUST(keys.prefetch(settings.auth_base_url));
    MUST(keys.prefetch(settings.auth_base_url));
    MUST(validate(provider.make_id_token()));
    EXPECT_EQ(provider.key_set_fetches(), 1);

    // Must be made before the rotation, while the provider still signs with the first key.
    std::string old_token = provider.make_id_token();
    provider.rotate_key();
    // The new token names a key id the cache lacks, which causes the second fetch.
    EXPECT_EQ(MUST(validate(provider.make_id_token())), "auth0|fake-user");
    EXPECT_EQ(provider.key_set_fetches(), 2);
    // The renewed set replaces the old one, so the earlier key is no longer accepted. The fetch
    // count is read before this call and says nothing about what this lookup costs.
    EXPECT_EQ(validate(old_token).error(), "Invalid identity token: unknown signing key");
}

TEST(IdTokenValidatorOffline, CachedKeysWorkWithoutTheProvider) {
    config::Settings settings = config::built_in_settings();
    settings.auth_client_id = CLIENT_ID;
    ProviderKeys keys{std::chrono::milliseconds(2000)};
    std::string token;
    {
        // Lives only inside this block. The token and the prefetched keys must be taken before its
        // end, because the server is gone afterwards.
        FakeIdentityProvider provider(CLIENT_ID);
        settings.auth_base_url = provider.base_url();
        token = provider.make_id_token();
        MUST(keys.prefetch(settings.auth_base_url));
    }
    // Both validations use the same moment, so they differ only in the keys they are given.
    auto now = std::chrono::system_clock::now();
    EXPECT_EQ(MUST(validate_id_token(token, settings, keys, now)), "auth0|fake-user");

    ProviderKeys empty{std::chrono::milliseconds(2000)};
    auto result = validate_id_token(token, settings, empty, now);
    ASSERT_TRUE(result.is_error());
    // Only the start is compared, because the rest of the text depends on how the connection
    // failed.
    EXPECT_TRUE(result.error().starts_with(
        "Invalid identity token: could not fetch the identity provider's keys: "))
        << result.error();
}

}  // namespace
}  // namespace quorvel::auth
