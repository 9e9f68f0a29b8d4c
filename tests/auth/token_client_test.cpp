/*
 * Checks the token endpoint client in two layers. read_token_response is fed parsed JSON directly,
 * to fix which member decides and which text a failure gets. request_tokens then goes over HTTP to
 * a fake provider with scripted replies, covering odd statuses, unreadable bodies, a hanging
 * server and no server. The fixture points the settings at the fake, and form bodies are compared
 * as exact text because the tests fix their order and escaping.
 */
#include <gtest/gtest.h>

#include "auth/token_client.hpp"
#include "fakes/fake_identity_provider.hpp"
#include "support/hostile_json.hpp"

namespace quorvel::auth {
namespace {

using fakes::FakeIdentityProvider;
using fakes::ScriptedReply;

TEST(ReadTokenResponse, ErrorFirstThenTheMissingTokenTexts) {
    // A string "error" beats tokens that are also present. Its description is the text if it is a
    // string, otherwise the error code is. An error of another type is ignored: 404 beside both
    // tokens succeeds, and 404 alone reports the missing access token. The access token is looked
    // for before the id token, the grant changes only the wording, and an array counts as having
    // no members.
    struct Case {
        const char* answer;
        TokenGrant grant;
        const char* error;  // nullptr: success
    } cases[] = {
        {R"({"error":"invalid_grant","error_description":"Unknown or invalid refresh token.",
            "access_token":"a","id_token":"i"})",
         TokenGrant::RefreshToken, "Unknown or invalid refresh token."},
        {R"({"error":"invalid_grant"})", TokenGrant::AuthorizationCode, "invalid_grant"},
        {R"({"error":"x","error_description":7})", TokenGrant::AuthorizationCode, "x"},
        {R"({"error":404,"access_token":"a","id_token":"i"})", TokenGrant::AuthorizationCode,
         nullptr},
        {R"({"error":404})", TokenGrant::AuthorizationCode, "No access_token in response"},
        {R"({"id_token":"i"})", TokenGrant::RefreshToken, "No access_token in refresh response"},
        {R"({"access_token":"a"})", TokenGrant::AuthorizationCode, "No id_token in response"},
        {R"({"access_token":"a","id_token":null})", TokenGrant::RefreshToken,
         "No id_token in refresh response"},
        {R"(["access_token","a"])", TokenGrant::AuthorizationCode, "No access_token in response"},
    };
    for (const auto& c : cases) {
        auto result = read_token_response(Json::parse(c.answer), c.grant);
        if (c.error) {
            ASSERT_TRUE(result.is_error()) << c.answer;
            EXPECT_EQ(result.error(), c.error) << c.answer;
        } else {
            EXPECT_FALSE(result.is_error()) << c.answer << ": " << result.error();
        }
    }
    auto both = MUST(read_token_response(
        Json::parse(R"({"access_token":"a","id_token":"i","refresh_token":"r"})"),
        TokenGrant::AuthorizationCode));
    EXPECT_EQ(both.access_token, "a");
    EXPECT_EQ(both.id_token, "i");
    EXPECT_EQ(both.refresh_token, "r");
    auto without = MUST(
        read_token_response(Json::parse(R"({"access_token":"a","id_token":"i","refresh_token":1})"),
                            TokenGrant::RefreshToken));
    // The refresh token is optional, and the number 1 counts as absent instead of failing the
    // whole answer.
    EXPECT_FALSE(without.refresh_token);
}

class TokenClientTest : public ::testing::Test {
protected:
    // The base URL comes from the running fake, so the provider must be constructed before the
    // settings are filled.
    TokenClientTest() : provider("ClientId0123456789abcdefghijklmn") {
        settings = config::built_in_settings();
        settings.auth_client_id = "ClientId0123456789abcdefghijklmn";
        settings.auth_base_url = provider.base_url();
    }
    FakeIdentityProvider provider;
    config::Settings settings;
};

TEST_F(TokenClientTest, FormBodiesStandInTheirOrder) {
    // Encoded as the form media type has it: a space is "+", "*" stays, "~" is escaped.
    EXPECT_EQ(code_exchange_form(settings, "ver-1", "c/d e*~"),
              "grant_type=authorization_code&client_id=ClientId0123456789abcdefghijklmn"
              "&code_verifier=ver-1&code=c%2Fd+e*%7E"
              "&redirect_uri=http%3A%2F%2Flocalhost%3A9742%2Fcallback");
    EXPECT_EQ(refresh_form(settings, "rt+1"),
              "grant_type=refresh_token&client_id=ClientId0123456789abcdefghijklmn"
              "&refresh_token=rt%2B1");
}

TEST_F(TokenClientTest, TheBodyDecidesNotTheStatus) {
    // Scripted replies are used up in order, one per request, so they must match the order of the
    // calls below.
    provider.push_token_reply({400, R"({"access_token":"a","id_token":"i"})"});
    provider.push_token_reply({200, R"({"error":"invalid_grant","error_description":"Nope"})"});
    provider.push_token_reply({502, "<html><body>Bad gateway</body></html>", "text/html"});
    // This body carries both tokens, so its failure comes from the depth and not from a missing
    // member.
    provider.push_token_reply(
        {200, testing::deep_member_object(R"(,"access_token":"a","id_token":"i")")});
    auto form = refresh_form(settings, "r");
    EXPECT_EQ(MUST(request_tokens(settings, form, TokenGrant::RefreshToken)).access_token, "a");
    EXPECT_EQ(request_tokens(settings, form, TokenGrant::RefreshToken).error(), "Nope");
    EXPECT_EQ(request_tokens(settings, form, TokenGrant::RefreshToken).error(),
              "error decoding response body");
    // Nested too deep to read safely is no JSON to this client.
    EXPECT_EQ(request_tokens(settings, form, TokenGrant::RefreshToken).error(),
              "error decoding response body");
    // Four calls made exactly four requests with an unchanged form, so neither the 502 nor an
    // unreadable body is retried.
    EXPECT_EQ(provider.token_requests(), std::vector<std::string>(4, form));
}

TEST_F(TokenClientTest, AProviderThatHangsEndsAtTheTimeLimit) {
    // The reply is held back for 5000 ms against a limit of 200 ms, so the client's own limit ends
    // the call. The error text is libcurl's.
    provider.push_token_reply({200, "{}", "application/json", std::chrono::milliseconds(5000)});
    auto result = request_tokens(settings, refresh_form(settings, "r"), TokenGrant::RefreshToken,
                                 std::chrono::milliseconds(200));
    ASSERT_TRUE(result.is_error());
    EXPECT_EQ(result.error(), "Timeout was reached");
}

TEST_F(TokenClientTest, NoProviderIsTheClientsError) {
    // Normally nothing listens on port 1 of the loopback address, so the connection is refused at
    // once instead of running into a time limit.
    settings.auth_base_url = "http://127.0.0.1:1";
    auto result = request_tokens(settings, refresh_form(settings, "r"), TokenGrant::RefreshToken);
    ASSERT_TRUE(result.is_error());
    EXPECT_EQ(result.error(), "Couldn't connect to server");
}

}  // namespace
}  // namespace quorvel::auth
