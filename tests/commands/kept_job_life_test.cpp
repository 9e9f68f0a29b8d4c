// The life of a paid job against a scripted service: every answer the service can give, at every
// phase a job meets (the run that submitted it, the next run, a restart and sign-in, a run past its
// deadline). For every row:
//   - a job the service finished is stored exactly once;
//   - the service sees no second submission while a job of the same is kept or in flight;
//   - no run is refused by a kept job past its deadline and one more poll;
//   - every run's failure text is the one of its answer.
#include <algorithm>

#include "commands/cloud_fixture.hpp"
#include "commands/kept_job_collection.hpp"

namespace quorvel::testing {
namespace {

const std::string HASH(64, 'e');

FakeReply poll_state(const char* state) {
    return json_reply(200, {{"status", state}});
}

FakeReply complete(const Json& result) {
    return json_reply(200, {{"status", "complete"}, {"result", result}});
}

struct Answer {
    const char* name;
    FakeReply poll;     // every poll of a job
    FakeReply lookup;   // every lookup by version hash
    std::string fails;  // the run's failure text ({base}, {job} filled in); empty: stored
    bool ends = false;  // the job is over without a result
};

std::vector<Answer> answers() {
    const FakeReply none = reply(404, R"({"error":"result not found"})");
    const std::string unreachable =
        "poll error after 3 attempts: error sending request for url ({base}/v1/analysis/job/{job})";
    const std::string unread =
        "error reading response body for url ({base}/v1/analysis/job/{job}): ";
    return {
        {"complete", complete(FakeCloud::sample_result()), none, ""},
        {"running", poll_state("running"), none,
         R"(unexpected poll response: {"status":"running"})"},
        {"failed", poll_state("failed"), none, R"(unexpected poll response: {"status":"failed"})",
         true},
        {"malformed body", reply(200, R"({"status":"comp)"), none, "error decoding response body"},
        {"malformed result", complete({{"overall_assessment", 5}}), none,
         "invalid type: integer `5`, expected a string"},
        {"cut off", cut_body(200), none, unread + "Transferred a partial file"},
        {"stalled body", stall_body(200), none, unread + "Timeout was reached"},
        {"404, lookup 200", reply(404, ""),
         json_reply(200, {{"result", FakeCloud::sample_result()}}), ""},
        {"404, lookup 404", reply(404, ""), none, "analysis result expired; please run again",
         true},
        {"404, lookup 500", reply(404, ""), reply(500, "boom"), "fallback result fetch error 500"},
        {"410", reply(410, "gone"), none, "analysis result expired; please run again", true},
        {"429", reply(429, "slow down", "text/plain"), none, "poll error 429: slow down"},
        {"500", reply(500, "boom", "text/plain"), none, "poll error 500: boom"},
        {"503", reply(503, "down", "text/plain"), none, "analysis failed: down", true},
        {"no connection", close_connection(), none, unreachable},
        {"hang", hang(), none, unreachable},
    };
}

class KeptJobLife : public CloudTest {
protected:
    KeptJobLife() {
        sql("INSERT INTO manuscripts (id, title, user_sub, language_code, version_hash) VALUES "
            "('m1', 'Harbour', 'alice', 'en', '" +
            HASH +
            "');INSERT INTO scenes (id, manuscript_id, position, content) VALUES "
            "('s1', 'm1', 0, 'Anna waits.');");
        short_limits(core.context->cloud_timings);
        balance(10);
    }

    // A hang costs three answer limits (the fixture's), a stalled body one answer and one download
    // limit.
    static void short_limits(cloud::Timings& timings) {
        timings.download_limit = std::chrono::milliseconds(700);
    }

    void script(const Answer& answer) {
        fake.always("GET /v1/analysis/job/*", answer.poll);
        fake.always("GET /v1/analysis/result", answer.lookup);
    }

    void keep(const std::string& job_id, int64_t submitted_at_ms) {
        sql("INSERT INTO analysis_jobs VALUES ('" + job_id + "', 'm1', 'standard', '" + HASH +
            "', 'alice', " + std::to_string(submitted_at_ms) + ");");
    }

    static int64_t now_ms() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    std::vector<std::string> kept() { return rows("SELECT job_id FROM analysis_jobs"); }
    std::size_t stored() { return rows("SELECT id FROM analysis_cache").size(); }
    std::size_t submissions() { return fake.requests("POST /v1/analysis").size(); }

    std::string text(const Answer& answer, const std::string& job) {
        std::string filled = answer.fails;
        for (auto [mark, value] :
             {std::pair<std::string, std::string>{"{base}", fake.base_url()}, {"{job}", job}}) {
            auto at = filled.find(mark);
            if (at != std::string::npos)
                filled.replace(at, mark.size(), value);
        }
        return filled;
    }

    // One run through `runner`; checks its answer against the row for job `job`.
    void expect_run(TestCore& runner, const Answer& answer, const std::string& job) {
        CallOutcome outcome = runner.call("run_analysis", Json{{"manuscriptId", "m1"}});
        if (answer.fails.empty()) {
            ASSERT_TRUE(outcome.ok) << outcome.value.dump();
            EXPECT_EQ(outcome.value["version_hash"], HASH);
        } else {
            EXPECT_FALSE(outcome.ok);
            EXPECT_EQ(outcome.value, Json(text(answer, job)));
        }
    }

    // What is left of job `job` once its answer was met: stored, forgotten or still kept.
    void expect_settled(const Answer& answer, const std::string& job) {
        bool delivered = answer.fails.empty();
        EXPECT_EQ(stored(), delivered ? 1u : 0u);
        EXPECT_EQ(kept(), delivered || answer.ends ? std::vector<std::string>{}
                                                   : std::vector<std::string>{job});
        // A stored result is answered from the library from now on.
        if (delivered) {
            auto before = fake.requests().size();
            ok("run_analysis", R"({"manuscriptId":"m1"})");
            EXPECT_EQ(fake.requests().size(), before);
        }
    }

    // A kept job is waited for again, never paid for again.
    void expect_kept_job_waited_for(TestCore& runner, const Answer& answer,
                                    const std::string& job) {
        if (answer.fails.empty() || answer.ends)
            return;
        auto paid = submissions();
        expect_run(runner, answer, job);
        EXPECT_EQ(submissions(), paid);
        EXPECT_EQ(kept(), std::vector<std::string>{job});
        EXPECT_EQ(fake.requests("GET /v1/analysis/job/*").back().target, "/v1/analysis/job/" + job);
    }

    // Runs `phase` once per answer, against a service that gives that answer every time.
    template <typename Phase>
    void each_answer(Phase phase) {
        for (const Answer& answer : answers()) {
            SCOPED_TRACE(answer.name);
            script(answer);
            phase(answer);
            fake.release();
            sql("DELETE FROM analysis_jobs; DELETE FROM analysis_cache;");
        }
    }
};

TEST_F(KeptJobLife, TheRunThatSubmitsIt) {
    each_answer([&](const Answer& answer) {
        auto paid = submissions();
        fake.queue("POST /v1/analysis", json_reply(200, {{"job_id", "j1"}}));
        expect_run(core, answer, "j1");
        EXPECT_EQ(submissions(), paid + 1);
        expect_settled(answer, "j1");
        expect_kept_job_waited_for(core, answer, "j1");
    });
}

TEST_F(KeptJobLife, TheNextRun) {
    each_answer([&](const Answer& answer) {
        keep("j1", now_ms());
        auto paid = submissions();
        expect_run(core, answer, "j1");
        EXPECT_EQ(submissions(), paid);
        EXPECT_EQ(fake.requests("GET /v1/users/me").size(), 0u);
        expect_settled(answer, "j1");
    });
}

TEST_F(KeptJobLife, ARestartAndSignIn) {
    each_answer([&](const Answer& answer) {
        keep("j1", now_ms());
        {
            TestCore restarted(core.data_dir);
            restarted.settings.api_base_url = fake.base_url();
            restarted.context->cloud_timings = core.context->cloud_timings;
            restarted.sign_in("alice");
            ::testing::internal::CaptureStderr();
            commands::collect_kept_jobs(*restarted.context);
            restarted.shell.join_tasks();
            std::string said = ::testing::internal::GetCapturedStderr();
            if (!answer.fails.empty()) {
                EXPECT_EQ(said, "Kept analysis job j1: " + text(answer, "j1") + "\n");
            }
            EXPECT_EQ(submissions(), 0u);
            expect_settled(answer, "j1");
            expect_kept_job_waited_for(restarted, answer, "j1");
        }
        EXPECT_EQ(submissions(), 0u);
    });
}

// Past its deadline a kept job gets one more poll and one lookup; without a result it is over and
// the run pays for a new job, which meets the same service.
TEST_F(KeptJobLife, ARunPastTheDeadline) {
    each_answer([&](const Answer& answer) {
        keep("j-old", now_ms() - 3'600'000);
        fake.queue("POST /v1/analysis", json_reply(200, {{"job_id", "j-new"}}));
        auto before = fake.requests().size();
        auto paid = submissions();
        bool delivered = answer.fails.empty();
        expect_run(core, answer, delivered ? "j-old" : "j-new");
        EXPECT_EQ(submissions(), paid + (delivered ? 0u : 1u));
        auto requests = fake.requests();
        std::size_t old_polls = static_cast<std::size_t>(
            std::count_if(requests.begin() + static_cast<std::ptrdiff_t>(before), requests.end(),
                          [](const RecordedRequest& r) { return r.target.ends_with("/j-old"); }));
        EXPECT_GE(old_polls, 1u);
        EXPECT_LE(old_polls, 3u);  // one poll, its resends included
        expect_settled(answer, "j-new");
    });
}

}  // namespace
}  // namespace quorvel::testing
