/*
 * Checks two readers of compact tokens: decode_jwt_subject looks only at the second part and
 * yields nothing on a problem, while split_compact_jws insists on three decodable parts and
 * reports an error.
 */
#include <gtest/gtest.h>

#include "auth/jwt.hpp"
#include "util/base64.hpp"

namespace quorvel::auth {
namespace {

std::string part(const std::string& json) {
    return base64url_encode(json);
}

TEST(DecodeJwtSubject, ReadsOnlyAStringSub) {
    std::string header = part(R"({"alg":"RS256"})");
    // The header may be empty and the signature missing or split further, since neither is needed
    // for the subject. Base64 padding is refused: the 13 bytes of {"sub":"u1?"} encode to 20
    // characters ending in "==", so that row gives nothing. A subject that is not a non-empty
    // string counts as absent.
    struct Case {
        std::string token;
        std::optional<std::string> sub;
    } cases[] = {
        {header + "." + part(R"({"sub":"u1"})") + ".sig", "u1"},
        {header + "." + part(R"({"sub":"u1"})"), "u1"},  // no second "."
        {"." + part(R"({"sub":"u2"})") + ".", "u2"},
        {header + "." + part(R"({"sub":"auth0|ü"})") + ".x.y", "auth0|\xC3\xBC"},
        {"no-dots-at-all", std::nullopt},
        {header + "." + part(R"({"sub":"u1"})") + "=.sig", std::nullopt},  // padding
        {header + "." + base64_encode(R"({"sub":"u1?"})") + ".sig", std::nullopt},
        {header + "." + part(R"({"sub":5})") + ".sig", std::nullopt},
        {header + "." + part(R"({"sub":null})") + ".sig", std::nullopt},
        {header + "." + part(R"({"sub":""})") + ".sig", std::nullopt},  // empty is no user
        {header + "." + part(R"({"name":"u1"})") + ".sig", std::nullopt},
        {header + "." + part(R"(["sub","u1"])") + ".sig", std::nullopt},
        {header + "." + part("not json") + ".sig", std::nullopt},
        {header + ".%%%.sig", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decode_jwt_subject(c.token), c.sub) << c.token;
}

TEST(SplitCompactJws, NeedsExactlyThreeDecodableParts) {
    std::string good = part(R"({"alg":"RS256"})") + "." + part(R"({"sub":"u"})") + "." + part("s");
    auto jws = split_compact_jws(good);
    ASSERT_FALSE(jws.is_error());
    EXPECT_EQ(jws.value().signature, "s");
    // The signing input is the encoded text before the last dot, unchanged, because the signature
    // covers those exact characters and not the decoded JSON.
    EXPECT_EQ(jws.value().signing_input, good.substr(0, good.rfind('.')));
    // In order: four parts, two parts, a header that is an array instead of an object, and a
    // payload that does not decode.
    for (const std::string& bad :
         {good + ".x", part("{}") + "." + part("{}"), part("[]") + "." + part("{}") + ".",
          part("{}") + ".!." + part("s")})
        EXPECT_TRUE(split_compact_jws(bad).is_error()) << bad;
}

}  // namespace
}  // namespace quorvel::auth
