/*
 * Checks the values that start a PKCE sign-in and the authorize URL built from them. Random values
 * are tested by length, alphabet and uniqueness, while the challenge and the URL are compared with
 * fixed texts.
 */
#include <gtest/gtest.h>

#include <set>

#include "auth/pkce.hpp"
#include "util/http.hpp"

namespace quorvel::auth {
namespace {

// Refuses "=" too, so padding would show. An empty text passes; the length checks of the caller
// cover that.
bool is_base64url(const std::string& text) {
    for (char c : text) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

TEST(Pkce, FreshValuesHaveTheirLengthsAndDifferEveryTime) {
    // One set takes the three kinds of value from 20 rounds, so 60 texts must differ, also across
    // kinds.
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        PkceStart start = MUST(new_pkce_start());
        // Unpadded base64url carries 6 bits per character: 32 bytes are 256 bits and need 43
        // characters, 16 bytes are 128 bits and need 22.
        EXPECT_EQ(start.code_verifier.size(), 43u);
        EXPECT_EQ(start.code_challenge.size(), 43u);
        EXPECT_EQ(start.state.size(), 22u);
        for (const auto& value : {start.code_verifier, start.code_challenge, start.state}) {
            EXPECT_TRUE(is_base64url(value)) << value;
            EXPECT_TRUE(seen.insert(value).second) << "repeated " << value;
        }
        EXPECT_EQ(start.code_challenge, code_challenge_s256(start.code_verifier));
    }
}

TEST(Pkce, ChallengeIsTheS256OfTheVerifier) {
    // Computed independently: base64url(SHA-256("abc")) without padding.
    EXPECT_EQ(code_challenge_s256("abc"), "ungWv48Bz-pBQUDeXa4iI7ADYaOWF3qctBD_YfIAFa0");
}

TEST(Pkce, AuthorizeUrlHasTheExactQuery) {
    config::Settings settings;
    settings.auth_domain = "tenant.auth.example";
    settings.auth_client_id = "ClientId0123456789abcdefghijklmn";
    settings.auth_base_url = "https://tenant.auth.example";
    settings.api_base_url = "https://api.quorvel.example";
    // Fixed values make the whole URL comparable. Their "-" and "_" must come through unescaped.
    PkceStart start{"verifier", "CHALLENGE-_x", "STATE_-y"};
    EXPECT_EQ(
        authorize_url(settings, start),
        "https://tenant.auth.example/authorize?response_type=code"
        "&client_id=ClientId0123456789abcdefghijklmn"
        "&redirect_uri=http%3A%2F%2Flocalhost%3A9742%2Fcallback"
        "&scope=openid%20profile%20email%20offline_access"
        "&audience=https%3A%2F%2Fapi.quorvel.example"
        "&prompt=login&code_challenge=CHALLENGE-_x&code_challenge_method=S256&state=STATE_-y");
}

TEST(Pkce, PercentEncodeKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(url_encode_component("a b/\xC3\xA9"), "a%20b%2F%C3%A9");
    // Here "~" stays and a space becomes %20, unlike in the token request's form bodies, where
    // they become %7E and "+".
    EXPECT_EQ(url_encode_component("AZaz09-._~+"), "AZaz09-._~%2B");
}

}  // namespace
}  // namespace quorvel::auth
