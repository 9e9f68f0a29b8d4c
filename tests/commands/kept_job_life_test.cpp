// The life of a paid job against a scripted service: every answer the service can give, at every
// phase a job meets (the run that submitted it, the next run, a restart and sign-in, a run past
// its deadline, a run a day past its submission). The expected turn of each answer in each phase
// is spelled out here, row by row, as the kept job's life is meant to be:
//   - a job the service finished is stored exactly once;
//   - the service sees no second submission while a job of the same is kept;
//   - a look that gets no answer keeps the job, past its deadline too, and the job is collected
//     once the service answers; a day past its submission it ends, and the run pays anew;
//   - every run's failure text is the one its own job met.
#include <algorithm>

#include "commands/cloud_fixture.hpp"
#include "commands/kept_job_collection.hpp"

namespace quorvel::testing {
namespace {

using std::chrono::milliseconds;

const std::string HASH(64, 'e');
constexpr int64_t HOUR_MS = 3'600'000;

enum class Fate {
    Stored,      // the run answers the stored row; the job is forgotten
    LooksAgain,  // still at work: looked at again (scripted as two such answers, then a result)
    Kept,        // the run fails with `text`; the job stays kept
    Ended,       // the run fails with `text`; the job is forgotten
    TimedOut,    // the job is forgotten and the run pays for a new one
};

struct Cell {
    Fate fate;
    std::string text;  // {base}, {job} and {hash} filled in
};

Cell stored() {
    return {Fate::Stored, ""};
}
Cell looks_again() {
    return {Fate::LooksAgain, ""};
}
Cell kept(std::string text) {
    return {Fate::Kept, std::move(text)};
}
Cell ended(std::string text) {
    return {Fate::Ended, std::move(text)};
}
Cell timed_out() {
    return {Fate::TimedOut, ""};
}

FakeReply poll_state(const char* state) {
    return json_reply(200, {{"status", state}});
}

FakeReply complete(const Json& result) {
    return json_reply(200, {{"status", "complete"}, {"result", result}});
}

struct Row {
    const char* name;
    FakeReply poll;    // every poll of a job
    FakeReply lookup;  // every lookup by version hash
    Cell before;       // the job within its deadline
    Cell past;         // past its deadline
    Cell day;          // a day past its submission
};

std::vector<Row> life() {
    const FakeReply none = reply(404, R"({"error":"result not found"})");
    const FakeReply found = json_reply(200, {{"result", FakeCloud::sample_result()}});
    const FakeReply boom = reply(500, "boom", "text/plain");
    const std::string job_url = "{base}/v1/analysis/job/{job}";
    const std::string lookup_url = "{base}/v1/analysis/result?version_hash={hash}&type=standard";
    const std::string unreachable =
        "poll error after 3 attempts: error sending request for url (" + job_url + ")";
    const std::string cut =
        "error reading response body for url (" + job_url + "): Transferred a partial file";
    const std::string stalled =
        "error reading response body for url (" + job_url + "): Timeout was reached";
    const std::string lookup_cut =
        "error reading response body for url (" + lookup_url + "): Transferred a partial file";
    const std::string lookup_unreachable =
        "fallback result fetch failed: error sending request for url (" + lookup_url + ")";
    const std::string lookup_500 = "fallback result fetch error 500";
    const std::string expired = "analysis result expired; please run again";
    const std::string running = R"(unexpected poll response: {"status":"running"})";
    const std::string failed = R"(unexpected poll response: {"status":"failed"})";
    const std::string bad_body = "error decoding response body";
    const std::string bad_result = "invalid type: integer `5`, expected a string";
    // clang-format off
    return {
        // the service answers: poll, lookup
        //     before the deadline     past it                 a day past its submission
        {"complete", complete(FakeCloud::sample_result()), none,
               stored(),               stored(),               stored()},
        {"pending, lookup 404", poll_state("pending"), none,
               looks_again(),          timed_out(),            timed_out()},
        {"pending, lookup 200", poll_state("pending"), found,
               looks_again(),          stored(),               stored()},
        {"pending, lookup 500", poll_state("pending"), reply(500, "boom"),
               looks_again(),          kept(lookup_500),       timed_out()},
        {"pending, lookup 503", poll_state("pending"), reply(503, "down"),
               looks_again(),          timed_out(),            timed_out()},
        {"pending, lookup cut off", poll_state("pending"), cut_body(200),
               looks_again(),          kept(lookup_cut),       timed_out()},
        {"pending, no connection to the lookup", poll_state("pending"), close_connection(),
               looks_again(),          kept(lookup_unreachable), timed_out()},
        {"running", poll_state("running"), none,
               kept(running),          timed_out(),            timed_out()},
        {"failed", poll_state("failed"), none,
               ended(failed),          ended(failed),          ended(failed)},
        {"malformed body", reply(200, R"({"status":"comp)"), none,
               kept(bad_body),         timed_out(),            timed_out()},
        {"malformed result", complete({{"overall_assessment", 5}}), none,
               kept(bad_result),       timed_out(),            timed_out()},
        {"cut off", cut_body(200), none,
               kept(cut),              kept(cut),              timed_out()},
        {"stalled body", stall_body(200), none,
               kept(stalled),          kept(stalled),          timed_out()},
        {"404, lookup 200", reply(404, ""), found,
               stored(),               stored(),               stored()},
        {"404, lookup 404", reply(404, ""), none,
               ended(expired),         ended(expired),         ended(expired)},
        {"404, lookup 500", reply(404, ""), reply(500, "boom"),
               kept(lookup_500),       kept(lookup_500),       timed_out()},
        {"410", reply(410, "gone"), none,
               ended(expired),         ended(expired),         ended(expired)},
        {"400", reply(400, "bad", "text/plain"), none,
               kept("poll error 400: bad"), timed_out(),       timed_out()},
        {"401", reply(401, "expired token", "text/plain"), none,
               kept("poll error 401: expired token"),
                                       kept("poll error 401: expired token"),
                                                               timed_out()},
        {"429", reply(429, "slow down", "text/plain"), none,
               kept("poll error 429: slow down"),
                                       kept("poll error 429: slow down"),
                                                               timed_out()},
        {"500", boom, none,
               kept("poll error 500: boom"), kept("poll error 500: boom"), timed_out()},
        {"500, lookup 200", boom, found,
               kept("poll error 500: boom"), stored(),         stored()},
        {"503", reply(503, "down", "text/plain"), none,
               ended("analysis failed: down"), ended("analysis failed: down"),
                                                               ended("analysis failed: down")},
        {"no connection", close_connection(), none,
               kept(unreachable),      kept(unreachable),      timed_out()},
        {"hang", hang(), none,
               kept(unreachable),      kept(unreachable),      timed_out()},
    };
    // clang-format on
}

class KeptJobLife : public CloudTest {
protected:
    KeptJobLife() {
        sql("INSERT INTO manuscripts (id, title, user_sub, language_code, version_hash) VALUES "
            "('m1', 'Harbour', 'alice', 'en', '" +
            HASH +
            "');INSERT INTO scenes (id, manuscript_id, position, content) VALUES "
            "('s1', 'm1', 0, 'Anna waits.');");
        // A hang costs three answer limits (the fixture's), a stalled body one answer and one
        // download limit.
        core.context->cloud_timings.download_limit = milliseconds(700);
        balance(10);
    }

    // The row's answers; a job that looks again is shown two such answers and then its result.
    void script(const Row& row, const Cell& cell) {
        if (cell.fate == Fate::LooksAgain) {
            fake.queue("GET /v1/analysis/job/*", row.poll);
            fake.queue("GET /v1/analysis/job/*", row.poll);
            fake.always("GET /v1/analysis/job/*", complete(FakeCloud::sample_result()));
        } else {
            fake.always("GET /v1/analysis/job/*", row.poll);
        }
        fake.always("GET /v1/analysis/result", row.lookup);
    }

    void keep(const std::string& job_id, int64_t submitted_at_ms) {
        sql("INSERT INTO analysis_jobs VALUES ('" + job_id + "', 'm1', 'standard', '" + HASH +
            "', 'alice', " + std::to_string(submitted_at_ms) + ");");
    }

    static int64_t now_ms() {
        return std::chrono::duration_cast<milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    std::vector<std::string> kept_jobs() { return rows("SELECT job_id FROM analysis_jobs"); }
    std::size_t stored_rows() { return rows("SELECT id FROM analysis_cache").size(); }
    std::size_t submissions() { return fake.requests("POST /v1/analysis").size(); }
    // Polls of the job since the row began.
    std::size_t polls_of(const std::string& job) {
        auto requests = fake.requests();
        return static_cast<std::size_t>(
            std::count_if(requests.begin() + static_cast<std::ptrdiff_t>(m_row_start),
                          requests.end(), [&](const RecordedRequest& request) {
                              return request.target == "/v1/analysis/job/" + job;
                          }));
    }

    std::string text(const Cell& cell, const std::string& job) {
        std::string filled = cell.text;
        for (auto [mark, value] : {std::pair<std::string, std::string>{"{base}", fake.base_url()},
                                   {"{job}", job},
                                   {"{hash}", HASH}}) {
            for (auto at = filled.find(mark); at != std::string::npos; at = filled.find(mark))
                filled.replace(at, mark.size(), value);
        }
        return filled;
    }

    // One run through `runner`; its answer is the cell's for job `job`.
    void expect_run(TestCore& runner, const Cell& cell, const std::string& job) {
        CallOutcome outcome = runner.call("run_analysis", Json{{"manuscriptId", "m1"}});
        if (cell.fate == Fate::Stored || cell.fate == Fate::LooksAgain) {
            ASSERT_TRUE(outcome.ok) << outcome.value.dump();
            EXPECT_EQ(outcome.value["version_hash"], HASH);
        } else {
            EXPECT_FALSE(outcome.ok);
            EXPECT_EQ(outcome.value, Json(text(cell, job)));
        }
    }

    // What is left of job `job` once it met the cell: stored, forgotten or still kept.
    void expect_settled(const Cell& cell, const std::string& job) {
        bool delivered = cell.fate == Fate::Stored || cell.fate == Fate::LooksAgain;
        EXPECT_EQ(stored_rows(), delivered ? 1u : 0u);
        EXPECT_EQ(kept_jobs(), cell.fate == Fate::Kept ? std::vector<std::string>{job}
                                                       : std::vector<std::string>{});
        if (cell.fate == Fate::LooksAgain) {
            EXPECT_EQ(polls_of(job), 3u);
        }
        // A stored result is answered from the library from now on.
        if (delivered) {
            auto before = fake.requests().size();
            ok("run_analysis", R"({"manuscriptId":"m1"})");
            EXPECT_EQ(fake.requests().size(), before);
        }
    }

    // A kept job is waited for again, never paid for again, and collected once the service
    // answers with its result.
    void expect_kept_job_collected(TestCore& runner, const Cell& cell, const std::string& job) {
        if (cell.fate != Fate::Kept)
            return;
        auto paid = submissions();
        expect_run(runner, cell, job);
        EXPECT_EQ(submissions(), paid);
        EXPECT_EQ(kept_jobs(), std::vector<std::string>{job});
        EXPECT_EQ(fake.requests("GET /v1/analysis/job/*").back().target, "/v1/analysis/job/" + job);

        fake.always("GET /v1/analysis/job/*", complete(FakeCloud::sample_result()));
        expect_run(runner, stored(), job);
        EXPECT_EQ(submissions(), paid);
        expect_settled(stored(), job);
    }

    // A kept job from earlier meets `cell`; "j-new" is the job a run pays for anew, which meets
    // the same service as a job within its deadline.
    void expect_kept_job_meets(const Row& row, const Cell& cell) {
        fake.queue("POST /v1/analysis", json_reply(200, {{"job_id", "j-new"}}));
        auto paid = submissions();
        if (cell.fate != Fate::TimedOut) {
            expect_run(core, cell, "j-old");
            EXPECT_EQ(submissions(), paid);
            expect_settled(cell, "j-old");
            expect_kept_job_collected(core, cell, "j-old");
            return;
        }
        // A new job that looks again runs on to its own deadline, then meets the row's last look.
        const Cell& met = row.before.fate == Fate::LooksAgain ? row.past : row.before;
        expect_run(core, met.fate == Fate::TimedOut ? ended(cloud::JOB_TIMED_OUT) : met, "j-new");
        EXPECT_EQ(submissions(), paid + 1);
        EXPECT_GE(polls_of("j-old"), 1u);
        EXPECT_LE(polls_of("j-old"), 3u);  // one poll, its resends included
        expect_settled(met.fate == Fate::TimedOut ? ended("") : met, "j-new");
    }

    // Runs `phase` once per row, against a service that gives that row's answers.
    template <typename Phase>
    void each_row(Phase phase) {
        for (const Row& row : life()) {
            SCOPED_TRACE(row.name);
            m_row_start = fake.requests().size();
            phase(row);
            fake.release();
            sql("DELETE FROM analysis_jobs; DELETE FROM analysis_cache;");
        }
    }

private:
    std::size_t m_row_start = 0;
};

TEST_F(KeptJobLife, TheRunThatSubmitsIt) {
    each_row([&](const Row& row) {
        script(row, row.before);
        auto paid = submissions();
        fake.queue("POST /v1/analysis", json_reply(200, {{"job_id", "j1"}}));
        expect_run(core, row.before, "j1");
        EXPECT_EQ(submissions(), paid + 1);
        expect_settled(row.before, "j1");
        expect_kept_job_collected(core, row.before, "j1");
    });
}

TEST_F(KeptJobLife, TheNextRun) {
    each_row([&](const Row& row) {
        script(row, row.before);
        keep("j1", now_ms());
        expect_run(core, row.before, "j1");
        EXPECT_EQ(submissions(), 0u);
        EXPECT_EQ(fake.requests("GET /v1/users/me").size(), 0u);
        expect_settled(row.before, "j1");
        expect_kept_job_collected(core, row.before, "j1");
        EXPECT_EQ(submissions(), 0u);
    });
}

TEST_F(KeptJobLife, ARestartAndSignIn) {
    each_row([&](const Row& row) {
        script(row, row.before);
        keep("j1", now_ms());
        TestCore restarted(core.data_dir);
        restarted.settings.api_base_url = fake.base_url();
        restarted.context->cloud_timings = core.context->cloud_timings;
        restarted.sign_in("alice");
        ::testing::internal::CaptureStderr();
        commands::collect_kept_jobs(*restarted.context);
        restarted.shell.join_tasks();
        std::string said = ::testing::internal::GetCapturedStderr();
        bool fails = row.before.fate == Fate::Kept || row.before.fate == Fate::Ended;
        EXPECT_EQ(said, fails ? "Kept analysis job j1: " + text(row.before, "j1") + "\n" : "");
        expect_settled(row.before, "j1");
        expect_kept_job_collected(restarted, row.before, "j1");
        EXPECT_EQ(submissions(), 0u);
    });
}

// Past its deadline a kept job gets one more poll and, unless that settles it, one lookup. Only
// when both answer without a result is it over, and the run pays for a new job.
TEST_F(KeptJobLife, ARunPastTheDeadline) {
    core.context->cloud_timings.job_deadline = milliseconds(300);
    each_row([&](const Row& row) {
        script(row, row.past);
        keep("j-old", now_ms() - HOUR_MS);
        expect_kept_job_meets(row, row.past);
    });
}

// A day past its submission a job whose looks get no answer ends as well.
TEST_F(KeptJobLife, ARunADayPast) {
    core.context->cloud_timings.job_deadline = milliseconds(300);
    each_row([&](const Row& row) {
        script(row, row.day);
        keep("j-old", now_ms() - 25 * HOUR_MS);
        expect_kept_job_meets(row, row.day);
    });
}

}  // namespace
}  // namespace quorvel::testing
