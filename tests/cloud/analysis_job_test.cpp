// Submission, polling and the lost-job fallback against the fake service, with short waits.
#include <gtest/gtest.h>

#include "cloud/analysis_job.hpp"
#include "fakes/fake_cloud.hpp"
#include "support/hostile_json.hpp"

namespace quorvel::cloud {
namespace {

using testing::FakeCloud;
using testing::FakeReply;

const std::string HASH(64, 'a');

// The two pauses shrink to 1 ms so that runs with several polls stay quick. The poll limit is also
// the time one hanging reply costs, here a second. The 20 second deadline is far beyond what a run
// needs; the deadline test sets its own.
Timings fast() {
    Timings timings;
    timings.submit_limit = milliseconds(2000);
    timings.poll_limit = milliseconds(1000);
    timings.poll_interval = milliseconds(1);
    timings.resend_delay = milliseconds(1);
    timings.job_deadline = milliseconds(20000);
    return timings;
}

FakeReply pending() {
    return testing::json_reply(200, {{"status", "pending"}});
}

// A result whose first section nests `depth` arrays deep, inside the answer `{...,"result":...}`.
FakeReply deep_result(const std::string& answer_members, std::size_t depth) {
    // The members passed in must bring their own trailing comma, or be empty. The other sections
    // are valid, so a refusal can only come from the depth of the first.
    return testing::reply(200, "{" + answer_members + R"("result":{"character_analyses":)" +
                                   testing::nested_arrays(depth) +
                                   R"(,"timeline_analysis":[],"plot_thread_analysis":[],)"
                                   R"("overall_assessment":"x"}})");
}

FakeReply complete() {
    return testing::json_reply(200,
                               {{"status", "complete"}, {"result", FakeCloud::sample_result()}});
}

// Each run talks to the same fake service through a fresh client, which takes the timings as they
// stand at that moment. A test can therefore change them between runs. The fake keeps its queued
// replies and its request log for the whole test, so counts and positions in the log add up over
// several runs.
class AnalysisJob : public ::testing::Test {
protected:
    Result<AnalysisBackendResponse> run(AnalysisType type = AnalysisType::Standard,
                                        std::optional<std::string> hash = HASH) {
        ApiClient client(fake.base_url(), "tok", timings);
        return await_analysis(client, type, Json{{"manuscript", {{"title", "T"}}}}, hash);
    }
    // Turns a run into one text, "ok" for success, so that tables can hold a single expected
    // string for both outcomes.
    std::string error_of(AnalysisType type = AnalysisType::Standard,
                         std::optional<std::string> hash = HASH) {
        auto result = run(type, std::move(hash));
        return result.is_error() ? result.error() : "ok";
    }

    FakeCloud fake;
    Timings timings = fast();
};

TEST_F(AnalysisJob, SubmitsPollsAndReadsTheResult) {
    // Queued replies are handed out in order for their route: the submission gets a job id, then
    // two polls find the job pending and the third finds it complete.
    fake.queue("POST /v1/analysis", testing::json_reply(200, {{"job_id", "job-1"}}));
    fake.queue("GET /v1/analysis/job/*", pending());
    fake.queue("GET /v1/analysis/job/*", pending());
    fake.queue("GET /v1/analysis/job/*", complete());
    auto result = run(AnalysisType::Deep);
    ASSERT_FALSE(result.is_error()) << result.error();
    EXPECT_EQ(result.value().overall_assessment,
              FakeCloud::sample_result()["overall_assessment"].get<std::string>());

    auto requests = fake.requests();
    // One submission and three polls. No lookup by version hash is made when the job is found.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].target, "/v1/analysis?type=deep");
    EXPECT_EQ(requests[0].body, R"({"manuscript":{"title":"T"}})");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    for (const auto& request : requests) {
        EXPECT_EQ(request.header("Authorization"), "Bearer tok");
    }
    EXPECT_EQ(requests[3].target, "/v1/analysis/job/job-1");
}

// Characters that may stand in a path segment are kept, while "/", "?", "#", space and "%" are
// escaped. The id "../x?y#z" therefore stays one segment, "..%2Fx%3Fy%23z", and can neither climb
// the path nor start a query.
TEST_F(AnalysisJob, SubmissionTargetsAndJobIdEncoding) {
    struct Case {
        AnalysisType type;
        std::string job_id;
        std::string submit;
        std::string poll;
    } cases[] = {
        {AnalysisType::Standard, "a-b_c.d~e:f@g!$&'()*+,;=", "/v1/analysis",
         "/v1/analysis/job/a-b_c.d~e:f@g!$&'()*+,;="},
        {AnalysisType::Structural, "../x?y#z", "/v1/analysis?type=structural",
         "/v1/analysis/job/..%2Fx%3Fy%23z"},
        {AnalysisType::Deep, "sp ace%", "/v1/analysis?type=deep", "/v1/analysis/job/sp%20ace%25"},
    };
    for (const auto& c : cases) {
        fake.queue("POST /v1/analysis", testing::json_reply(200, {{"job_id", c.job_id}}));
        fake.queue("GET /v1/analysis/job/*", complete());
        ASSERT_EQ(error_of(c.type), "ok");
        auto requests = fake.requests();
        // The log still holds the earlier rows' requests. A run that completes at its first poll
        // adds two, so the last two belong to this row.
        EXPECT_EQ(requests[requests.size() - 2].target, c.submit);
        EXPECT_EQ(requests.back().target, c.poll);
    }
}

TEST_F(AnalysisJob, FailedPollRequestsAreResentTwice) {
    // A standing reply, because this test submits twice.
    fake.always("POST /v1/analysis", testing::json_reply(200, {{"job_id", "j"}}));
    // Two failed attempts, then an answer: the run goes on.
    fake.queue("GET /v1/analysis/job/*", testing::close_connection());
    // This attempt fails only when the 1000 ms poll limit runs out, whereas a closed connection
    // fails at once. Both count as failed attempts.
    fake.queue("GET /v1/analysis/job/*", testing::hang());
    fake.queue("GET /v1/analysis/job/*", pending());
    // The counter starts again after the wait: two more failures are still fine.
    fake.queue("GET /v1/analysis/job/*", testing::close_connection());
    fake.queue("GET /v1/analysis/job/*", testing::close_connection());
    fake.queue("GET /v1/analysis/job/*", complete());
    EXPECT_EQ(error_of(), "ok");
    // Two failures and a pending answer, then two failures and the result, make six requests.
    EXPECT_EQ(fake.requests("GET /v1/analysis/job/*").size(), 6u);

    // Three failed attempts within one poll end the run.
    for (int i = 0; i < 3; ++i)
        fake.queue("GET /v1/analysis/job/*", testing::close_connection());
    EXPECT_EQ(error_of(), "poll error after 3 attempts: error sending request for url (" +
                              fake.base_url() + "/v1/analysis/job/j)");
    // The failed run adds its three attempts to the six before, so nothing is sent after the third
    // failure.
    EXPECT_EQ(fake.requests("GET /v1/analysis/job/*").size(), 9u);
}

TEST_F(AnalysisJob, FailureTexts) {
    std::string base = fake.base_url();
    // An empty submit list stands for an accepted job "j"; otherwise its first reply is used. A
    // poll answered 503 means the analysis failed, 404 turns to the lookup by hash, and other
    // error statuses are reported with their body. Unexpected answers are quoted as compact JSON
    // with sorted keys and short numbers: 0.00000015 becomes 1.5e-7, 1.0 becomes 1 and -0.0
    // becomes -0. With the two outer levels, JSON_MAX_DEPTH - 2 nested arrays just reach the
    // limit, and one more is refused.
    struct Case {
        std::vector<FakeReply> submit;
        std::vector<FakeReply> polls;
        std::vector<FakeReply> fallback;
        std::string expect;
        std::optional<std::string> hash = HASH;
    } cases[] = {
        {{testing::reply(402, "pay")}, {}, {}, "backend error 402: pay"},
        {{testing::close_connection()},
         {},
         {},
         "backend unreachable: error sending request for url (" + base + "/v1/analysis)"},
        {{testing::reply(200, "job")}, {}, {}, "error decoding response body"},
        {{testing::json_reply(200, {{"job_id", 7}})}, {}, {}, "missing job_id in response"},
        {{testing::json_reply(200, {{"job_id", nullptr}})}, {}, {}, "missing job_id in response"},
        {{}, {testing::reply(503, "model down")}, {}, "analysis failed: model down"},
        {{}, {testing::reply(500, "boom")}, {}, "poll error 500: boom"},
        {{}, {testing::reply(401, "")}, {}, "poll error 401: "},
        {{}, {testing::reply(200, "[")}, {}, "error decoding response body"},
        {{},
         {testing::json_reply(200, {{"status", "failed"}, {"b", 1}, {"a", 2}})},
         {},
         R"(unexpected poll response: {"a":2,"b":1,"status":"failed"})"},
        {{},
         {testing::json_reply(200, {{"status", 1}})},
         {},
         R"(unexpected poll response: {"status":1})"},
        {{}, {testing::reply(200, "{}")}, {}, "unexpected poll response: {}"},
        {{}, {testing::reply(200, "[1]")}, {}, "unexpected poll response: [1]"},
        {{},
         {testing::reply(200, R"({"status":1e300,"n":[0.00000015,1.0,-0.0,12]})")},
         {},
         R"(unexpected poll response: {"n":[1.5e-7,1,-0,12],"status":1e300})"},
        {{}, {deep_result(R"("status":"complete",)", 70000)}, {}, "error decoding response body"},
        // The answer and the result are two levels above the section.
        {{}, {deep_result(R"("status":"complete",)", JSON_MAX_DEPTH - 2)}, {}, "ok"},
        {{},
         {deep_result(R"("status":"complete",)", JSON_MAX_DEPTH - 1)},
         {},
         "error decoding response body"},
        {{},
         {testing::json_reply(200, {{"status", "complete"}})},
         {},
         "missing result in complete response"},
        {{},
         {testing::json_reply(200,
                              {{"status", "complete"}, {"result", {{"overall_assessment", 5}}}})},
         {},
         "invalid type: integer `5`, expected a string"},
        {{},
         {testing::json_reply(200, {{"status", "complete"}, {"result", nullptr}})},
         {},
         "invalid type: null, expected struct AnalysisBackendResponse"},
        {{},
         {testing::reply(404, "")},
         {},
         "analysis job not found and no version hash to recover from",
         std::nullopt},
        {{},
         {testing::reply(404, "")},
         {testing::reply(404, "")},
         "analysis result expired; please run again"},
        {{},
         {testing::reply(404, "")},
         {testing::reply(500, "x")},
         "fallback result fetch error 500"},
        {{},
         {testing::reply(404, "")},
         {testing::reply(200, "{}")},
         "missing result in fallback response"},
        {{}, {testing::reply(404, "")}, {testing::reply(200, "")}, "error decoding response body"},
        {{}, {testing::reply(404, "")}, {deep_result("", 70000)}, "error decoding response body"},
        {{},
         {testing::reply(404, "")},
         {testing::close_connection()},
         "fallback result fetch failed: error sending request for url (" + base +
             "/v1/analysis/result?version_hash=" + HASH + "&type=standard)"},
    };
    // The rows share one fake, so a row must use up exactly the replies it queues. A leftover
    // would be served to the next row and shift its outcome.
    for (auto& c : cases) {
        fake.queue("POST /v1/analysis",
                   c.submit.empty() ? testing::json_reply(200, {{"job_id", "j"}}) : c.submit[0]);
        for (auto& poll : c.polls)
            fake.queue("GET /v1/analysis/job/*", poll);
        for (auto& fallback : c.fallback)
            fake.queue("GET /v1/analysis/result", fallback);
        EXPECT_EQ(error_of(AnalysisType::Standard, c.hash), c.expect);
    }
}

// A 404 on the poll means the service no longer knows the job. The result is then fetched by
// version hash and analysis type, with the same bearer token as the other requests.
TEST_F(AnalysisJob, LostJobIsRecoveredByVersionHash) {
    fake.queue("POST /v1/analysis", testing::json_reply(200, {{"job_id", "j"}}));
    fake.queue("GET /v1/analysis/job/*", testing::reply(404, "gone"));
    fake.queue("GET /v1/analysis/result",
               testing::json_reply(200, {{"result", FakeCloud::sample_result()}}));
    ASSERT_EQ(error_of(AnalysisType::Structural), "ok");
    EXPECT_EQ(fake.requests().back().target,
              "/v1/analysis/result?version_hash=" + HASH + "&type=structural");
    EXPECT_EQ(fake.requests().back().header("Authorization"), "Bearer tok");

    // The hash goes in as it is stored, without escaping.
    fake.queue("POST /v1/analysis", testing::json_reply(200, {{"job_id", "j"}}));
    fake.queue("GET /v1/analysis/job/*", testing::reply(404, "gone"));
    fake.queue("GET /v1/analysis/result", testing::reply(404, ""));
    // The outcome is ignored because only the target of the last request matters. The 404 queued
    // for the lookup ends the run.
    error_of(AnalysisType::Deep, "0aF+%41");
    EXPECT_EQ(fake.requests().back().target, "/v1/analysis/result?version_hash=0aF+%41&type=deep");
}

// The poll's limit is for the answer to arrive; a large result on a slow line has a limit of its
// own, and a body that runs out of it is reported as unread.
TEST_F(AnalysisJob, AResultBodyHasItsOwnLimit) {
    // The body takes about 8 times 120 ms, or 960 ms, well over this limit. The first row can only
    // succeed if the poll limit stops counting once the head is there; in the second, the 200 ms
    // download limit cuts the body off.
    timings.poll_limit = milliseconds(400);
    struct Case {
        milliseconds download_limit;
        std::string expect;
    } cases[] = {
        {milliseconds(5000), "ok"},
        {milliseconds(200), "error reading response body for url (" + fake.base_url() +
                                "/v1/analysis/job/j): Timeout was reached"},
    };
    for (const auto& c : cases) {
        timings.download_limit = c.download_limit;
        fake.queue("POST /v1/analysis", testing::json_reply(200, {{"job_id", "j"}}));
        // About a second in all, the answer's head at once.
        fake.queue("GET /v1/analysis/job/*", testing::slow_body(complete(), 8, milliseconds(120)));
        EXPECT_EQ(error_of(), c.expect);
    }
}

// Past the deadline a pending job ends only when the lookup by version answers too.
TEST_F(AnalysisJob, GivesUpAfterTheDeadlineOnlyOnAnAnswer) {
    // With a 5 ms pause between polls and a 30 ms deadline, the job is normally polled several
    // times as pending before the run turns to the lookup.
    timings.job_deadline = milliseconds(30);
    timings.poll_interval = milliseconds(5);
    struct Case {
        FakeReply lookup;
        std::string expect;
    } cases[] = {
        {testing::reply(404, ""), "analysis timed out after 10 minutes"},
        {testing::reply(500, ""), "fallback result fetch error 500"},
        {testing::json_reply(200, {{"result", FakeCloud::sample_result()}}), "ok"},
    };
    // Standing replies, because the number of polls before the deadline varies. The lookup is
    // queued once per row instead.
    fake.always("POST /v1/analysis", testing::json_reply(200, {{"job_id", "j"}}));
    fake.always("GET /v1/analysis/job/*", pending());
    for (const auto& c : cases) {
        fake.queue("GET /v1/analysis/result", c.lookup);
        // The log grows over the rows, so the count is taken before the run. Exactly one more
        // afterwards shows that the lookup happens once, at the end, and not beside each poll.
        auto before = fake.requests("GET /v1/analysis/result").size();
        EXPECT_EQ(error_of(), c.expect);
        EXPECT_EQ(fake.requests("GET /v1/analysis/result").size(), before + 1);
    }
}

}  // namespace
}  // namespace quorvel::cloud
