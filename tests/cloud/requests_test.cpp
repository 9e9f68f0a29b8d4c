// Feedback and name verification: their bodies, limits and answers.
#include <gtest/gtest.h>

#include "cloud/feedback.hpp"
#include "cloud/name_verification.hpp"
#include "fakes/fake_cloud.hpp"

namespace quorvel::cloud {
namespace {

using testing::FakeCloud;

// Blankness is judged before length: 2001 blanks are reported as empty, not as too long. The
// length is that of the untrimmed text, so a blank, 1999 letters and another blank make 2001 and
// fail, although trimming would leave 1999.
TEST(Feedback, BodyLimits) {
    // This makes 2000 characters in 4000 bytes, which pass only if the limit counts characters,
    // not bytes.
    std::string two_byte(2000 * 2, '\0');
    for (std::size_t i = 0; i < 2000; ++i)
        two_byte.replace(i * 2, 2, "\xC3\xA9");  // é
    struct Case {
        std::string body;
        const char* expect;
    } cases[] = {
        {"", "feedback body cannot be empty"},
        {" \n\t\xE2\x80\x83", "feedback body cannot be empty"},  // em space is white space
        {std::string(2001, ' '), "feedback body cannot be empty"},
        {two_byte, "ok"},
        {two_byte + "x", "feedback body must be 2000 characters or fewer"},
        {" " + std::string(1999, 'a'), "ok"},
        {" " + std::string(1999, 'a') + " ", "feedback body must be 2000 characters or fewer"},
    };
    for (const auto& c : cases) {
        auto checked = check_feedback_body(c.body);
        // The size labels a failure, as the bodies run to thousands of bytes.
        EXPECT_EQ(checked.is_error() ? checked.error() : "ok", c.expect) << c.body.size();
    }
}

// The 200, 201 and 204 replies succeed whatever their body, even text that is no JSON. 429 becomes
// the fixed word rate_limited and its body is dropped; the other failures carry status and body.
TEST(Feedback, SendsTheUntrimmedBodyAndReadsOnlyTheStatus) {
    FakeCloud fake;
    ApiClient client(fake.base_url(), std::nullopt);
    struct Case {
        testing::FakeReply reply;
        const char* expect;
    } cases[] = {
        {testing::reply(200, "{}"), "ok"},
        {testing::reply(201, "not json"), "ok"},
        {testing::reply(204, ""), "ok"},
        {testing::reply(429, "slow down"), "rate_limited"},
        {testing::reply(500, "oops"), "backend error 500: oops"},
        {testing::reply(404, ""), "backend error 404: "},
    };
    for (auto& c : cases) {
        fake.queue("POST /v1/feedback", c.reply);
        // The leading blank and the final newline must reach the service, so the sending path may
        // not trim.
        auto sent = send_feedback(client, {" Hi \"there\"\n", "0.1.0", "Linux", 3});
        EXPECT_EQ(sent.is_error() ? sent.error() : "ok", std::string(c.expect));
        auto request = fake.requests().back();
        EXPECT_EQ(
            request.body,
            R"({"body":" Hi \"there\"\n","app_version":"0.1.0","os":"Linux","manuscript_count":3})");
        EXPECT_EQ(request.header("Authorization"), std::nullopt);
    }
}

// A stored context is used whole or not at all: one number among the texts, an object, or stray
// characters after the array give an empty context. Bad input is not reported as an error; the
// candidate is still built with its name.
TEST(NameVerification, CandidateContextIsOnlyAnArrayOfTexts) {
    struct Case {
        std::optional<std::string> stored;
        std::vector<std::string> context;
    } cases[] = {
        {std::nullopt, {}},   {"[]", {}},
        {"not json", {}},     {"[1,2]", {}},
        {R"(["a", 5])", {}},  {R"({"a":"b"})", {}},
        {R"(["one"] x)", {}}, {R"( ["one", "two"] )", {"one", "two"}},
    };
    for (const auto& c : cases) {
        auto candidate = build_name_candidate("Anna", c.stored);
        EXPECT_EQ(candidate.name, "Anna");
        EXPECT_EQ(candidate.context, c.context) << c.stored.value_or("NULL");
    }
}

// An empty context is sent as [], not left out.
TEST(NameVerification, RequestBodyInMemberOrder) {
    VerifyNamesRequest request{"en", {{"Anna", {"Anna said."}}, {"The Door", {}}}};
    EXPECT_EQ(to_json(request).dump(),
              R"({"language":"en","candidates":[{"name":"Anna","context":["Anna said."]},)"
              R"({"name":"The Door","context":[]}]})");
}

// The verdicts may come as the results member or as the single element of an array; an empty array
// or one of two elements fails. A repeated name within results is allowed and the later verdict
// wins, so Anna ends at 0, but a repeated results member is an error. Unknown members such as
// extra are passed over.
TEST(NameVerification, DecodesTheVerdicts) {
    struct Case {
        const char* body;
        const char* expect;  // sorted "name=0/1" pairs or the error
    } cases[] = {
        {R"({"results":{"Anna":true,"The Door":false}})", "Anna=1 The Door=0"},
        {R"({"results":{}})", ""},
        {R"({"results":{},"extra":1})", ""},
        {R"([{"Bob":true}])", "Bob=1"},
        {R"({"results":{"Anna":true,"Anna":false}})", "Anna=0"},
        {R"({})", "error decoding response body"},
        {R"({"results":{"Anna":"yes"}})", "error decoding response body"},
        {R"({"results":null})", "error decoding response body"},
        {R"({"results":{},"results":{}})", "error decoding response body"},
        {R"([])", "error decoding response body"},
        {R"([{}, {}])", "error decoding response body"},
        {R"(null)", "error decoding response body"},
        {"", "error decoding response body"},
    };
    for (const auto& c : cases) {
        auto verdicts = decode_verify_names_response(c.body);
        std::string got;
        if (verdicts.is_error()) {
            got = verdicts.error();
        } else {
            // Sorting by name fixes the text to compare, independent of the order in which the
            // verdicts are stored.
            std::map<std::string, bool> sorted(verdicts.value().begin(), verdicts.value().end());
            for (const auto& [name, verdict] : sorted)
                got += (got.empty() ? "" : " ") + name + "=" + (verdict ? "1" : "0");
        }
        EXPECT_EQ(got, c.expect) << c.body;
    }
}

// A refusing status, an unreadable body and a broken connection fail at different stages. A queued
// reply serves the one call after it, so the pairs must stay in this order.
TEST(NameVerification, FailuresOfTheExchange) {
    FakeCloud fake;
    ApiClient client(fake.base_url(), "tok");
    VerifyNamesRequest request{"de", {{"Anna", {}}}};
    fake.queue("POST /v1/names/verify", testing::reply(401, "no"));
    EXPECT_EQ(verify_names(client, request).error(), "backend error 401: no");
    fake.queue("POST /v1/names/verify", testing::reply(200, "nope"));
    EXPECT_EQ(verify_names(client, request).error(), "error decoding response body");
    fake.queue("POST /v1/names/verify", testing::close_connection());
    EXPECT_TRUE(verify_names(client, request).error().starts_with("backend unreachable: "));
    // The fake had taken in the request before it closed the connection, so the body can still be
    // compared.
    EXPECT_EQ(fake.requests().back().body,
              R"({"language":"de","candidates":[{"name":"Anna","context":[]}]})");
}

}  // namespace
}  // namespace quorvel::cloud
