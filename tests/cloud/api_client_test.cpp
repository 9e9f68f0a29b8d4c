/*
 * Runs the client and the balance and checkout calls against a fake HTTP service. A test hands the
 * fake a reply for a method and path, makes the call, and compares the returned value or error
 * text, then often the request the fake recorded last. The error wording tells the stages apart:
 * nothing usable came back, the status was a failure, the body broke off, it was no JSON, or the
 * wanted member was unfit.
 */
#include <gtest/gtest.h>

#include "cloud/checkout.hpp"
#include "cloud/credit_balance.hpp"
#include "fakes/fake_cloud.hpp"
#include "support/hostile_json.hpp"

namespace quorvel::cloud {
namespace {

using testing::FakeCloud;

// Caps the waits at one second, since a hang() reply ends only when the client gives up.
Timings fast() {
    Timings timings;
    timings.balance_limit = milliseconds(1000);
    timings.checkout_limit = milliseconds(1000);
    return timings;
}

std::string outcome(const Result<int64_t>& result) {
    return result.is_error() ? result.error() : std::to_string(result.value());
}

TEST(ApiClient, BearerHeaderOnlyWithAToken) {
    FakeCloud fake;
    fake.always("GET /v1/users/me", testing::json_reply(200, {{"credit_balance", 1}}));
    struct Case {
        std::optional<std::string> token;
        std::optional<std::string> header;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {"", "Bearer"},  // "Bearer " on the wire; the server drops the trailing blank
        {"tok.en-1", "Bearer tok.en-1"},
        {"with\ttab", "Bearer with\ttab"},
    };
    for (const auto& c : cases) {
        ApiClient client(fake.base_url(), c.token, fast());
        // Getting "1" proves that the call reached the fake, so back() below has a request to
        // return.
        ASSERT_EQ(outcome(fetch_credit_balance(client, std::nullopt)), "1");
        auto sent = fake.requests().back();
        EXPECT_EQ(sent.header("Authorization"), c.header);
        EXPECT_EQ(sent.header("User-Agent"), std::nullopt);
        EXPECT_EQ(sent.header("Accept-Encoding"), std::nullopt);
        EXPECT_EQ(sent.target, "/v1/users/me");
        // An empty token is skipped because find("") succeeds at position 0 of every text and
        // would fail the checks. The URL needs no search, as the target was compared whole above.
        if (c.token && !c.token->empty()) {
            // The token travels in its header and nowhere else.
            for (const auto& [name, value] : sent.headers) {
                if (name != "Authorization") {
                    EXPECT_EQ(value.find(*c.token), std::string::npos) << name;
                }
            }
            EXPECT_EQ(sent.body.find(*c.token), std::string::npos);
        }
    }
}

TEST(ApiClient, TokenThatIsNoHeaderValueFailsBeforeSending) {
    FakeCloud fake;
    // Line feed, carriage return, NUL and DEL are refused, while the tab in the test above is
    // allowed. The length 3 keeps the NUL inside the string; without it the text would end at "a".
    for (std::string token :
         {std::string("a\nb"), std::string("a\rb"), std::string("a\0b", 3), std::string("a\x7f")}) {
        ApiClient client(fake.base_url(), token, fast());
        EXPECT_EQ(outcome(fetch_credit_balance(client, std::nullopt)),
                  "backend unreachable: invalid header value");
    }
    EXPECT_TRUE(fake.requests().empty());
}

TEST(ApiClient, FailureTexts) {
    FakeCloud fake;
    std::string url = fake.base_url() + "/v1/users/me";
    // How bad bytes are counted: E2 82 and F0 9F 98 are cut-short starts of valid sequences and
    // give one replacement each. C0 can start nothing, ED A0 would be a surrogate and F4 90 lies
    // beyond U+10FFFF, so there the bytes are replaced one by one, giving two, three and two. The
    // last, E2 82 AC, is whole and stays.
    struct Case {
        testing::FakeReply reply;
        std::string expect;
    } cases[] = {
        {testing::reply(401, "unauthorized", "text/plain"), "backend error 401: unauthorized"},
        {testing::reply(500, ""), "backend error 500: "},
        {testing::reply(403, " spaced \n"), "backend error 403:  spaced \n"},
        {testing::reply(502, "bad\xff byte"), "backend error 502: bad\xEF\xBF\xBD byte"},
        // One replacement per invalid sequence: a cut-short sequence is one, stray bytes each one.
        {testing::reply(502, "a\xE2\x82z\xF0\x9F\x98"),
         "backend error 502: a\xEF\xBF\xBDz\xEF\xBF\xBD"},
        {testing::reply(502, "\xC0\xAF|\xED\xA0\x80|\xF4\x90|\xE2\x82\xAC"),
         "backend error 502: \xEF\xBF\xBD\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD|"
         "\xEF\xBF\xBD\xEF\xBF\xBD|\xE2\x82\xAC"},
        {testing::reply(200, ""), "error decoding response body"},
        {testing::reply(200, "<html>"), "error decoding response body"},
        {testing::reply(200, testing::deep_member_object(R"(,"credit_balance":1)")),
         "error decoding response body"},
        {testing::close_connection(),
         "backend unreachable: error sending request for url (" + url + ")"},
        {testing::hang(), "backend unreachable: error sending request for url (" + url + ")"},
    };
    // A 200 whose body is no JSON is a decoding error, with no status in the text. A dropped
    // connection and a time-out share one text, so a caller can't tell them apart by it.
    ApiClient client(fake.base_url(), std::nullopt, fast());
    for (auto& c : cases) {
        fake.queue("GET /v1/users/me", c.reply);
        EXPECT_EQ(outcome(fetch_credit_balance(client, std::nullopt)), c.expect);
    }
    // Here the status arrives but the body breaks off, which has a text of its own. Just its start
    // is compared; whatever follows the URL is left open.
    fake.queue("GET /v1/users/me", testing::cut_body(200));
    auto cut = fetch_credit_balance(client, std::nullopt);
    ASSERT_TRUE(cut.is_error());
    EXPECT_TRUE(cut.error().starts_with("error reading response body for url (" + url + ")"))
        << cut.error();
}

TEST(ApiClient, UnreachableServiceNamesTheUrl) {
    std::string base;
    {
        // The fake is gone at the end of this block, so base, copied out before, names an address
        // where nothing answers.
        FakeCloud gone;
        base = gone.base_url();
    }
    ApiClient client(base, std::nullopt, fast());
    EXPECT_EQ(outcome(fetch_credit_balance(client, std::nullopt)),
              "backend unreachable: error sending request for url (" + base + "/v1/users/me)");
}

// The written form of the number decides as well as its value: 5.0 and 1e2 are whole numbers but
// in floating point form, so they count as missing. The bounds are those of int64_t:
// 9223372036854775807 passes and one more does not. A valid JSON array gives the missing text too,
// not the decoding one.
TEST(CreditBalance, ReadsOnlySignedIntegers) {
    FakeCloud fake;
    ApiClient client(fake.base_url(), "t", fast());
    struct Case {
        const char* body;
        const char* expect;
    } cases[] = {
        {R"({"credit_balance": 5})", "5"},
        {R"({"credit_balance": -3})", "-3"},
        {R"({"credit_balance": 0, "other": 1})", "0"},
        {R"({"credit_balance": 9223372036854775807})", "9223372036854775807"},
        {R"({"credit_balance": -9223372036854775808})", "-9223372036854775808"},
        {R"({"credit_balance": 9223372036854775808})", "missing credit_balance in response"},
        {R"({"credit_balance": 5.0})", "missing credit_balance in response"},
        {R"({"credit_balance": 12.0})", "missing credit_balance in response"},
        {R"({"credit_balance": 1e2})", "missing credit_balance in response"},
        {R"({"credit_balance": "5"})", "missing credit_balance in response"},
        {R"({"credit_balance": null})", "missing credit_balance in response"},
        {R"({})", "missing credit_balance in response"},
        {R"([5])", "missing credit_balance in response"},
    };
    for (const auto& c : cases) {
        fake.queue("GET /v1/users/me", testing::reply(200, c.body));
        EXPECT_EQ(outcome(fetch_credit_balance(client, std::nullopt)), c.expect) << c.body;
    }
}

// In form encoding a blank becomes + and ~ becomes %7E, while * stays. é goes out as its two UTF-8
// bytes, %C3%A9. An empty address still sends email=, unlike nullopt, which leaves out the query.
TEST(CreditBalance, EmailGoesFormEncoded) {
    FakeCloud fake;
    fake.always("GET /v1/users/me", testing::json_reply(200, {{"credit_balance", 7}}));
    ApiClient client(fake.base_url(), std::nullopt, fast());
    struct Case {
        std::string email;
        std::string target;
    } cases[] = {
        {"ann lee@example.com", "/v1/users/me?email=ann+lee%40example.com"},
        {"", "/v1/users/me?email="},
        {"a*b-c._~é&=", "/v1/users/me?email=a*b-c._%7E%C3%A9%26%3D"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(outcome(fetch_credit_balance(client, c.email)), "7");
        EXPECT_EQ(fake.requests().back().target, c.target);
    }
}

// A string is passed on as it is, with no check that it is a URL. Another type, null or an absent
// member gives the same missing text.
TEST(Checkout, SendsThePackageAndAnswersTheApprovalUrl) {
    FakeCloud fake;
    ApiClient client(fake.base_url(), "tok", fast());
    struct Case {
        testing::FakeReply reply;
        std::string expect;
    } cases[] = {
        {testing::reply(200, R"({"approval_url":"https://pay.example/x","id":3})"),
         "https://pay.example/x"},
        {testing::reply(200, R"({"approval_url":"not a url"})"), "not a url"},
        {testing::reply(200, R"({"approval_url":5})"), "missing approval_url in response"},
        {testing::reply(200, R"({"approval_url":null})"), "missing approval_url in response"},
        {testing::reply(200, R"({})"), "missing approval_url in response"},
        {testing::reply(200, R"(["https://pay.example/x"])"), "missing approval_url in response"},
        {testing::reply(200, "approve here"), "error decoding response body"},
        {testing::reply(400, "unknown package"), "backend error 400: unknown package"},
        {testing::hang(), "backend unreachable: error sending request for url (" + fake.base_url() +
                              "/v1/credits/checkout)"},
    };
    for (auto& c : cases) {
        fake.queue("POST /v1/credits/checkout", c.reply);
        auto result = request_checkout(client, "pack_3");
        EXPECT_EQ(result.is_error() ? result.error() : result.value(), c.expect);
        // This holds for the hang() case as well: the fake records the request even though it
        // gives no answer.
        auto sent = fake.requests().back();
        EXPECT_EQ(sent.body, R"({"package_id":"pack_3"})");
        EXPECT_EQ(sent.header("Content-Type"), "application/json");
        EXPECT_EQ(sent.header("Authorization"), "Bearer tok");
    }
}

}  // namespace
}  // namespace quorvel::cloud
