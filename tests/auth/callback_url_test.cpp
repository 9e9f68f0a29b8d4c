/*
 * Runs a table of callback URLs through parse_callback_url and compares either the decoded code
 * and state or the exact error text.
 */
#include <gtest/gtest.h>

#include "auth/callback_url.hpp"

namespace quorvel::auth {
namespace {

TEST(CallbackUrl, ReadsCodeAndStateOrFailsWithItsText) {
    // The last of two equal names wins, names are case-sensitive, and an empty value still counts
    // as present. Decoding turns "+" into a space and %2B into a plus, so "c%2Bd+e" gives "c+d e";
    // a "#" stays part of the value. An error parameter beats code and state even when it comes
    // last, and without a description its text ends after the dash.
    struct Case {
        const char* url;
        const char* code;  // nullptr: the call fails with `error`
        const char* state;
        const char* error;
    } cases[] = {
        {"http://localhost:9742/callback?code=abc&state=xyz", "abc", "xyz", nullptr},
        {"quorvel://callback?code=a&code=b&state=s", "b", "s", nullptr},
        {"quorvel://callback?code=&state=", "", "", nullptr},
        {"quorvel://callback?&&code=c%2Bd+e&&state=s#x", "c+d e", "s#x", nullptr},
        {"quorvel://callback?Code=a&code=b&state=s&scope=x", "b", "s", nullptr},
        {"quorvel://callback?state=s", nullptr, nullptr, "Missing code or state in callback URL"},
        {"quorvel://callback?code=a?x&state=s", nullptr, nullptr,
         "Missing code or state in callback URL"},
        {"quorvel://callback?", nullptr, nullptr, "Missing code or state in callback URL"},
        {"quorvel://callback", nullptr, nullptr, "No query string in callback URL"},
        {"http://localhost:9742/", nullptr, nullptr, "No query string in callback URL"},
        {"quorvel://callback?error=access_denied&error_description=User%20cancelled&state=s",
         nullptr, nullptr, "Auth0 error: access_denied — User cancelled"},
        {"quorvel://callback?error=x", nullptr, nullptr, "Auth0 error: x — "},
        {"quorvel://callback?code=a&state=s&error=late", nullptr, nullptr, "Auth0 error: late — "},
    };
    for (const auto& c : cases) {
        auto result = parse_callback_url(c.url);
        // The code column picks the branch. The assertions come before value() and error(), so a
        // row with the wrong outcome ends the test with its URL instead of reading a value that is
        // not there.
        if (c.code) {
            ASSERT_FALSE(result.is_error()) << c.url << ": " << result.error();
            EXPECT_EQ(result.value().code, c.code) << c.url;
            EXPECT_EQ(result.value().state, c.state) << c.url;
        } else {
            ASSERT_TRUE(result.is_error()) << c.url;
            EXPECT_EQ(result.error(), c.error) << c.url;
        }
    }
}

}  // namespace
}  // namespace quorvel::auth
