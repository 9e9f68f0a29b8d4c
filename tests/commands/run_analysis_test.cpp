/*
 * Runs the run_analysis command end to end against a scripted HTTP fake and a seeded database. A
 * run is first answered from analysis_cache; failing that it reads the balance, submits a job,
 * polls it and stores the result, while analysis_jobs holds the jobs that are still owed. Replies
 * given to `queue` are used up in order and those given to `always` repeat after them, so each
 * test scripts the fake before it dispatches. Tests that overlap runs, collections and sign-outs
 * watch the fake's request log to know which step the other thread has reached.
 */
#include <future>
#include <thread>

#include "commands/cloud_fixture.hpp"
#include "commands/kept_job_collection.hpp"

namespace quorvel::testing {
namespace {

// Letters only, so it shows up unchanged in the query strings that the tests compare.
const std::string HASH = std::string(64, 'f');

// Each seeded manuscript stands for one precondition: m1 is complete, m-nohash has a NULL version
// hash, m-nolang has an empty language and mb belongs to bob. The tests act as alice, so mb serves
// as the row she must not reach.
class RunAnalysis : public CloudTest {
protected:
    RunAnalysis() {
        // Scenes exist for m1 and m-nohash alone, the two manuscripts whose runs get as far as a
        // submission.
        sql("INSERT INTO manuscripts (id, title, user_sub, language_code, version_hash) VALUES "
            "('m1', 'Harbour', 'alice', 'en', '" +
            HASH +
            "'), ('m-nohash', 'Draft', 'alice', 'en', NULL), "
            "('m-nolang', 'Mute', 'alice', '', 'h'), ('mb', 'Theirs', 'bob', 'en', 'h');"
            "INSERT INTO scenes (id, manuscript_id, position, content) VALUES "
            "('s1', 'm1', 0, 'Anna waits.'), ('s2', 'm-nohash', 0, 'x');");
    }

    // Scripts one whole job. The first poll says pending, so the command has to go round its loop
    // once more before it gets the result: one submission and two polls, or four requests with the
    // balance read in front.
    void job_completes_with(const Json& result) {
        fake.queue("POST /v1/analysis", json_reply(200, {{"job_id", "j1"}}));
        fake.queue("GET /v1/analysis/job/*", json_reply(200, {{"status", "pending"}}));
        fake.queue("GET /v1/analysis/job/*",
                   json_reply(200, {{"status", "complete"}, {"result", result}}));
    }

    // Joins the columns with bars so that a kept job compares as one string, such as
    // j1|m1|standard|alice.
    std::vector<std::string> kept() {
        return rows(
            "SELECT job_id || '|' || manuscript_id || '|' || analysis_type || '|' || user_sub FROM "
            "analysis_jobs ORDER BY submitted_at");
    }

    // The INSERT names no columns, so the values must stay in the table's own order: job,
    // manuscript, type, version hash, user, time. The hash matches the seed, 'h' for mb and HASH
    // for m1; any other id also gets HASH, even one without a manuscript row. The arguments go
    // straight into the SQL text and must hold no single quote.
    void keep(const std::string& job_id, const std::string& manuscript_id, const std::string& type,
              const std::string& user, int64_t submitted_at_ms) {
        sql("INSERT INTO analysis_jobs VALUES ('" + job_id + "', '" + manuscript_id + "', '" +
            type + "', '" + (manuscript_id == "mb" ? std::string("h") : HASH) + "', '" + user +
            "', " + std::to_string(submitted_at_ms) + ");");
    }

    // Wall-clock milliseconds, the unit of submitted_at. A job kept with this value is fresh; one
    // kept with a much smaller value is already past its deadline.
    static int64_t now_ms() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    // quote() turns a NULL hash into the word NULL; without it the concatenation would make the
    // whole row NULL. A real hash comes back inside single quotes, which is why the expected
    // strings carry them.
    std::vector<std::string> stored() {
        return rows(
            "SELECT id || '|' || quote(version_hash) || '|' || analysis_type FROM "
            "analysis_cache ORDER BY generated_at");
    }
};

TEST_F(RunAnalysis, StoredResultIsAnsweredWithoutAnyRequest) {
    // Two standard rows share manuscript and version, so the test also fixes which of them wins:
    // the one inserted first. The deep row has the same key apart from its type.
    sql("INSERT INTO analysis_cache (id, manuscript_id, version_hash, full_report, analysis_type,"
        " credits_used) VALUES ('first', 'm1', '" +
        HASH + "', 'Old.', 'standard', 1), ('deep', 'm1', '" + HASH +
        "', 'D.', 'deep', 2), ('second', 'm1', '" + HASH + "', 'New.', 'standard', 1);");
    // Type names are matched with their case. "Deep", an empty string and a missing type all fall
    // back to standard and find 'first'; the exact "deep" finds the deep row.
    struct Case {
        const char* args;
        const char* id;
    } cases[] = {
        {R"({"manuscriptId":"m1"})", "first"},
        {R"({"manuscriptId":"m1","analysisType":"Deep"})", "first"},
        {R"({"manuscriptId":"m1","analysisType":"","accessToken":null})", "first"},
        {R"({"manuscriptId":"m1","analysisType":"deep"})", "deep"},
    };
    for (const auto& c : cases) {
        Json answer = ok("run_analysis", c.args);
        EXPECT_EQ(answer["id"], c.id) << c.args;
    }
    Json first = ok("run_analysis", R"({"manuscriptId":"m1"})");
    EXPECT_EQ(first["full_report"], "Old.");
    EXPECT_EQ(first["credits_used"], 1);
    EXPECT_EQ(first["analysis_type"], "standard");
    // Counts the keys of the answer, so a field added to or dropped from the reply is noticed
    // here.
    EXPECT_EQ(first.size(), 20u);
    // Not even the balance is read, so the cache lookup has to come before anything that goes to
    // the service.
    EXPECT_TRUE(fake.requests().empty());
}

TEST_F(RunAnalysis, StoresExactlyWhatTheServiceAnswered) {
    balance(2);  // equal to the cost of a deep run
    Json result = FakeCloud::sample_result();
    // The sample is changed in three ways: a flag is set, an array gets its keys out of
    // alphabetical order, and a key the command does not know is added, which must not make the
    // result fail.
    result["deep_recommended"] = true;
    result["pacing_map"] = Json::parse(R"([{"tension":"low","chapter":"1"}])");
    result["ignored"] = "x";
    job_completes_with(result);

    Json answer =
        ok("run_analysis", R"({"manuscriptId":"m1","accessToken":"tok-9","analysisType":"deep"})");
    // The answer is the stored row, as the library reads it back.
    EXPECT_EQ(answer.dump(),
              ok("get_analysis_cache", R"({"manuscriptId":"m1","versionHash":")" + HASH + R"("})")
                  .dump());
    EXPECT_EQ(answer["manuscript_id"], "m1");
    // The hash and the credits are not in the service's result as altered here; the row takes the
    // hash from the manuscript and the cost from the type, 2 for deep.
    EXPECT_EQ(answer["version_hash"], HASH);
    EXPECT_EQ(answer["analysis_type"], "deep");
    EXPECT_EQ(answer["credits_used"], 2);
    EXPECT_EQ(answer["prompt_version"], "v1");
    EXPECT_EQ(answer["deep_recommended"], true);
    EXPECT_EQ(answer["full_report"], result["overall_assessment"]);
    // Nested values are stored as JSON text with sorted keys: tension came first in the reply,
    // chapter comes first here.
    EXPECT_EQ(answer["pacing_map"], R"([{"chapter":"1","tension":"low"}])");
    // nlohmann::json keeps object keys sorted, so the conversion gives the same order as the
    // stored text.
    EXPECT_EQ(answer["timeline_analysis"], nlohmann::json(result["timeline_analysis"]).dump());
    EXPECT_EQ(answer["show_tell_instances"], nullptr);
    EXPECT_EQ(std::string(answer["id"]).size(), 36u);
    EXPECT_TRUE(std::string(answer["generated_at"]).ends_with("+00:00"));

    auto requests = fake.requests();
    // The balance read, the submission and two polls. Index 2 is the poll answered with pending,
    // index 3 the one that brought the result.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].target, "/v1/users/me");
    EXPECT_EQ(requests[1].target, "/v1/analysis?type=deep");
    EXPECT_EQ(requests[1].json()["manuscript"]["version_hash"], HASH);
    EXPECT_EQ(requests[3].target, "/v1/analysis/job/j1");
    // The token passed as an argument is used for all four requests, the balance read included,
    // and travels in the header alone, not in the URL or the body.
    for (const auto& request : requests) {
        EXPECT_EQ(request.header("Authorization"), "Bearer tok-9");
        EXPECT_EQ(request.target.find("tok-9"), std::string::npos);
        EXPECT_EQ(request.body.find("tok-9"), std::string::npos);
    }
}

TEST_F(RunAnalysis, RefusesWhenTheBalanceIsShort) {
    // The error reads insufficient_credits:balance:cost. The costs are 1 for standard, 2 for deep
    // and 3 for structural, and an unknown type is priced as standard. With a balance of 2,
    // structural gives 2:3; a negative balance is reported as it is.
    struct Case {
        int64_t balance;
        const char* type;
        const char* expect;
    } cases[] = {
        {0, "deep", "insufficient_credits:0:2"},
        {2, "structural", "insufficient_credits:2:3"},
        {-4, "standard", "insufficient_credits:-4:1"},
        {0, "other", "insufficient_credits:0:1"},
    };
    auto before = snapshot();
    for (const auto& c : cases) {
        balance(c.balance);
        EXPECT_EQ(fails("run_analysis",
                        R"({"manuscriptId":"m1","analysisType":")" + std::string(c.type) + "\"}"),
                  c.expect);
    }
    // The refusal comes ahead of the submission, so the service has no job to charge for.
    EXPECT_EQ(fake.requests("POST /v1/analysis").size(), 0u);
    EXPECT_EQ(snapshot(), before);

    // A balance that cannot be read ends the run with the service's status and body, instead of
    // letting it go on to submit.
    fake.always("GET /v1/users/me", reply(401, "expired"));
    EXPECT_EQ(fails("run_analysis", R"({"manuscriptId":"m1"})"), "backend error 401: expired");
}

TEST_F(RunAnalysis, FailedPollIsResent) {
    balance(5);
    fake.queue("POST /v1/analysis", json_reply(200, {{"job_id", "j1"}}));
    // Two lost connections are the most a poll survives: the third attempt succeeds here, while
    // three in a row end the run with an error, as AJobIsKeptUntilTheServiceSettlesIt shows.
    fake.queue("GET /v1/analysis/job/*", close_connection());
    fake.queue("GET /v1/analysis/job/*", close_connection());
    fake.queue("GET /v1/analysis/job/*",
               json_reply(200, {{"status", "complete"}, {"result", FakeCloud::sample_result()}}));
    Json answer = ok("run_analysis", R"({"manuscriptId":"m1"})");
    EXPECT_EQ(fake.requests("GET /v1/analysis/job/*").size(), 3u);
    EXPECT_EQ(stored(),
              std::vector<std::string>{std::string(answer["id"]) + "|'" + HASH + "'|standard"});
}

TEST_F(RunAnalysis, LostJobIsFetchedByVersionHash) {
    balance(5);
    fake.queue("POST /v1/analysis", json_reply(200, {{"job_id", "j1"}}));
    // A 404 for the job is not the end when the manuscript has a hash: the result is asked for
    // once more by version hash and type. The recovered text is then stored like any other result,
    // with the cost of 3 taken from the requested type.
    fake.queue("GET /v1/analysis/job/*", reply(404, ""));
    Json result = FakeCloud::sample_result();
    result["overall_assessment"] = "Recovered.";
    fake.queue("GET /v1/analysis/result", json_reply(200, {{"result", result}}));
    Json answer = ok("run_analysis", R"({"manuscriptId":"m1","analysisType":"structural"})");
    EXPECT_EQ(answer["full_report"], "Recovered.");
    EXPECT_EQ(answer["credits_used"], 3);
    EXPECT_EQ(fake.requests().back().target,
              "/v1/analysis/result?version_hash=" + HASH + "&type=structural");
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(RunAnalysis, WithoutVersionHashNothingIsLookedUpOrRecovered) {
    balance(5);
    // This row would be the answer if a NULL hash counted as equal to another NULL. The differing
    // id below shows that the run went to the service instead.
    sql("INSERT INTO analysis_cache (id, manuscript_id, version_hash, analysis_type) VALUES "
        "('nullhash', 'm-nohash', NULL, 'standard')");
    job_completes_with(FakeCloud::sample_result());
    Json answer = ok("run_analysis", R"({"manuscriptId":"m-nohash"})");
    EXPECT_NE(answer["id"], "nullhash");
    EXPECT_EQ(answer["version_hash"], nullptr);
    EXPECT_EQ(rows("SELECT quote(version_hash) FROM analysis_cache WHERE id = '" +
                   std::string(answer["id"]) + "'"),
              std::vector<std::string>{"NULL"});

    // The result stored a moment ago is not reused either, so this run submits j2. When that job
    // is gone there is no hash to look the result up by, and the run ends with an error of its
    // own.
    fake.queue("POST /v1/analysis", json_reply(200, {{"job_id", "j2"}}));
    fake.queue("GET /v1/analysis/job/*", reply(404, ""));
    EXPECT_EQ(fails("run_analysis", R"({"manuscriptId":"m-nohash"})"),
              "analysis job not found and no version hash to recover from");
}

TEST_F(RunAnalysis, FailuresStoreNothing) {
    balance(9);
    auto before = snapshot();
    fake.queue("POST /v1/analysis", json_reply(200, {{"job_id", "j1"}}));
    fake.always("GET /v1/analysis/job/*", json_reply(200, {{"status", "pending"}}));
    fake.always("GET /v1/analysis/result", reply(404, ""));
    // Cut to 20 ms so that the endless pending replies run out quickly. The message is fixed text
    // and speaks of ten minutes whatever the deadline is set to.
    core.context->cloud_timings.job_deadline = std::chrono::milliseconds(20);
    EXPECT_EQ(fails("run_analysis", R"({"manuscriptId":"m1"})"),
              "analysis timed out after 10 minutes");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(RunAnalysis, MalformedResultIsNotStored) {
    balance(9);
    fake.always("POST /v1/analysis", json_reply(200, {{"job_id", "j1"}}));
    // The three analysis fields take any JSON, hence the 1s, while overall_assessment must be a
    // string and deep_recommended a boolean. In the fifth case the wrong type is reported although
    // required fields are missing too, so types are checked as fields are read and gaps
    // afterwards. An array is read by position: 3 elements are too few for 13 and 14 too many,
    // with "x" and true in the string's and the boolean's places.
    struct Case {
        const char* result;
        const char* expect;
    } cases[] = {
        {R"({"timeline_analysis":1,"plot_thread_analysis":1,"overall_assessment":"x"})",
         "missing field `character_analyses`"},
        {R"({"character_analyses":1,"plot_thread_analysis":1,"overall_assessment":"x"})",
         "missing field `timeline_analysis`"},
        {R"({"character_analyses":1,"timeline_analysis":1,"overall_assessment":"x"})",
         "missing field `plot_thread_analysis`"},
        {R"({"character_analyses":1,"timeline_analysis":1,"plot_thread_analysis":1})",
         "missing field `overall_assessment`"},
        {R"({"character_analyses":1,"deep_recommended":"yes"})",
         "invalid type: string \"yes\", expected a boolean"},
        {R"({"character_analyses":1,"timeline_analysis":1,"plot_thread_analysis":1,"overall_assessment":5})",
         "invalid type: integer `5`, expected a string"},
        {R"([1,2,3])",
         "invalid length 3, expected struct AnalysisBackendResponse with 13 elements"},
        {R"([1,2,3,"x",true,1,2,3,4,5,6,7,8,9])",
         "invalid length 14, expected fewer elements in array"},
        {R"("ab")", "invalid type: string \"ab\", expected struct AnalysisBackendResponse"},
    };
    auto before = snapshot();
    for (const auto& c : cases) {
        // One poll reply per round: a malformed result has to end the run at once, without another
        // poll.
        fake.queue("GET /v1/analysis/job/*",
                   json_reply(200, {{"status", "complete"}, {"result", Json::parse(c.result)}}));
        EXPECT_EQ(fails("run_analysis", R"({"manuscriptId":"m1"})"), c.expect) << c.result;
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(RunAnalysis, RefusedBeforeAnyRequest) {
    // Another user's manuscript and one that does not exist give the same message, so the answer
    // does not tell that mb is there. The \n sits in a raw string, so it is the JSON parser that
    // turns it into a line break, which no header value may hold.
    struct Case {
        const char* args;
        const char* expect;
    } cases[] = {
        {R"({"manuscriptId":"mb"})", "Query returned no rows"},
        {R"({"manuscriptId":"missing"})", "Query returned no rows"},
        {R"({"manuscriptId":"m-nolang"})", "manuscript language not detected"},
        {R"({"manuscriptId":"m1","accessToken":"bad\ntoken"})",
         "backend unreachable: invalid header value"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fails("run_analysis", c.args), c.expect) << c.args;
    EXPECT_TRUE(fake.requests().empty());

    // The order of these two steps matters. Signed in, the run fails on the poisoned database
    // lock; once the user is cleared it answers "Not authenticated" although the lock is still
    // poisoned, so the sign-in is checked before the database is touched.
    poison(*core.db);
    EXPECT_EQ(fails("run_analysis", R"({"manuscriptId":"m1"})"),
              "poisoned lock: another task failed inside");
    MUST(core.auth.lock())->user_sub.reset();
    EXPECT_EQ(fails("run_analysis", R"({"manuscriptId":"m1"})"), "Not authenticated");
}

// The job is kept from its id on; what the service says decides whether it is worth waiting for
// again. Only a job's own end forgets it.
TEST_F(RunAnalysis, AJobIsKeptUntilTheServiceSettlesIt) {
    balance(9);
    // A 503 or a 404 is the service's word on the job, so the row goes. A 401 concerns the token
    // and a lost connection says nothing about the job, so in both cases the row stays for a later
    // run.
    struct Case {
        std::vector<FakeReply> polls;
        const char* error_start;
        bool still_kept;
    } cases[] = {
        {{reply(503, "overloaded", "text/plain")}, "analysis failed: ", false},
        {{reply(404, "")}, "analysis result expired; please run again", false},
        {{reply(401, "expired token", "text/plain")}, "poll error 401: ", true},
        {{close_connection(), close_connection(), close_connection()},
         "poll error after 3 attempts: ",
         true},
    };
    fake.always("GET /v1/analysis/result", reply(404, ""));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error_start);
        // A row left over from a round that keeps its job would make the next run wait for that
        // job instead of submitting its own.
        sql("DELETE FROM analysis_jobs;");
        fake.queue("POST /v1/analysis", json_reply(200, {{"job_id", "j1"}}));
        for (const auto& poll : c.polls)
            fake.queue("GET /v1/analysis/job/*", poll);
        std::string error = fails("run_analysis", R"({"manuscriptId":"m1"})");
        // Compares just the start of the message, as the rest carries the service's or the
        // transport's own words.
        EXPECT_EQ(error.rfind(c.error_start, 0), 0u) << error;
        EXPECT_EQ(kept(), c.still_kept ? std::vector<std::string>{"j1|m1|standard|alice"}
                                       : std::vector<std::string>{});
    }
    EXPECT_TRUE(stored().empty());
}

TEST_F(RunAnalysis, ARunWaitsForTheKeptJobInsteadOfPayingAgain) {
    balance(9);
    // Neither row may satisfy the first run below: one has another type, the other belongs to
    // another user.
    keep("j-deep", "m1", "deep", "alice", now_ms());
    keep("j-bob", "mb", "standard", "bob", now_ms());
    // A single submission is scripted, for the standard run. The polls can all share one reply,
    // since each job is complete when first asked.
    fake.queue("POST /v1/analysis", json_reply(200, {{"job_id", "j-new"}}));
    fake.always("GET /v1/analysis/job/*",
                json_reply(200, {{"status", "complete"}, {"result", FakeCloud::sample_result()}}));

    // Another type of the same manuscript is a new job.
    ok("run_analysis", R"({"manuscriptId":"m1"})");
    EXPECT_EQ(fake.requests("POST /v1/analysis").size(), 1u);
    // The kept deep job is collected: no balance read, no submission.
    Json deep = ok("run_analysis", R"({"manuscriptId":"m1","analysisType":"deep"})");
    EXPECT_EQ(deep["analysis_type"], "deep");
    // The credits come from the type of the kept job, though this run itself paid nothing.
    EXPECT_EQ(deep["credits_used"], 2);
    EXPECT_EQ(fake.requests("POST /v1/analysis").size(), 1u);
    EXPECT_EQ(fake.requests("GET /v1/users/me").size(), 1u);
    EXPECT_EQ(fake.requests("GET /v1/analysis/job/*").back().target, "/v1/analysis/job/j-deep");
    // Both of alice's jobs are gone once their results are stored: j-new from the first run and
    // j-deep from the second. Bob's row is left alone.
    EXPECT_EQ(kept(), std::vector<std::string>{"j-bob|mb|standard|bob"});
    EXPECT_EQ(stored().size(), 2u);
}

TEST_F(RunAnalysis, SignInCollectsTheUsersKeptJobs) {
    keep("j-old", "m1", "structural", "alice", 1);  // its deadline passed long ago
    keep("j-deep", "m1", "deep", "alice", now_ms());
    keep("j-gone", "m-deleted", "standard", "alice", now_ms());
    keep("j-bob", "mb", "standard", "bob", now_ms());
    // Replies are handed out in the order the jobs are polled, oldest first, so pending goes to
    // j-old and the two complete ones to j-deep and j-gone.
    fake.queue("GET /v1/analysis/job/*", json_reply(200, {{"status", "pending"}}));
    fake.queue("GET /v1/analysis/job/*",
               json_reply(200, {{"status", "complete"}, {"result", FakeCloud::sample_result()}}));
    fake.queue("GET /v1/analysis/job/*",
               json_reply(200, {{"status", "complete"}, {"result", FakeCloud::sample_result()}}));

    commands::collect_kept_jobs(*core.context);
    // The collection runs as a shell task; the request log and the tables are settled only after
    // the join.
    core.shell.join_tasks();

    std::vector<std::string> polled;
    for (const auto& request : fake.requests())
        polled.push_back(request.target);
    // One look at the late job and its lookup by version, then the others, all without a wait:
    // each may be long done.
    EXPECT_EQ(polled, (std::vector<std::string>{
                          "/v1/analysis/job/j-old",
                          "/v1/analysis/result?version_hash=" + HASH + "&type=structural",
                          "/v1/analysis/job/j-deep", "/v1/analysis/job/j-gone"}));
    // Comparing with its own first element asserts exactly one row, and at(0) throws if there is
    // none. The job j-gone was complete too, but its manuscript has no row, so its result is
    // dropped and the job forgotten.
    EXPECT_EQ(stored(), std::vector<std::string>{stored().at(0)});
    EXPECT_NE(stored()[0].find("|deep"), std::string::npos);
    EXPECT_EQ(kept(), std::vector<std::string>{"j-bob|mb|standard|bob"});
    // The writer finds it where every stored result is.
    EXPECT_EQ(ok("run_analysis", R"({"manuscriptId":"m1","analysisType":"deep"})")["analysis_type"],
              "deep");
    // Still the four requests of the collection: this run was answered from the stored row.
    EXPECT_EQ(fake.requests().size(), 4u);
}

// One job per manuscript, type and version at a time: a run started while the first's submission
// is on its way waits for that job and answers with the same stored row, with or without a version
// hash.
TEST_F(RunAnalysis, ASecondRunOfTheSameWaitsForTheFirst) {
    balance(9);
    for (const std::string manuscript : {"m1", "m-nohash"}) {
        SCOPED_TRACE(manuscript);
        // The request log runs on through both rounds, so each round counts from where it started.
        auto paid = fake.requests("POST /v1/analysis").size();
        // The slow body holds the job id back long enough for the second run to be dispatched
        // while the first is still submitting. Just one submission and one poll are scripted, so
        // the second run has no reply of its own to live on.
        fake.queue("POST /v1/analysis", slow_body(json_reply(200, {{"job_id", "j-" + manuscript}}),
                                                  4, std::chrono::milliseconds(100)));
        fake.queue(
            "GET /v1/analysis/job/*",
            json_reply(200, {{"status", "complete"}, {"result", FakeCloud::sample_result()}}));
        // The callbacks refer to these promises by reference, so both futures must be read before
        // the round ends.
        std::promise<app::Answer> first, second;
        Json args{{"manuscriptId", manuscript}};
        core.dispatcher->dispatch("run_analysis", args,
                                  [&](app::Answer answer) { first.set_value(std::move(answer)); });
        // Once the submission is in the log, the first run is known to be under way. Dispatched
        // earlier, the second run might get in first.
        while (fake.requests("POST /v1/analysis").size() == paid)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        core.dispatcher->dispatch("run_analysis", args,
                                  [&](app::Answer answer) { second.set_value(std::move(answer)); });
        app::Answer one = first.get_future().get();
        app::Answer two = second.get_future().get();
        ASSERT_TRUE(one.ok && two.ok) << one.value.dump() << " " << two.value.dump();
        EXPECT_EQ(json_text(one.value), json_text(two.value));
        EXPECT_EQ(fake.requests("POST /v1/analysis").size(), paid + 1);
        EXPECT_EQ(
            rows("SELECT id FROM analysis_cache WHERE manuscript_id = '" + manuscript + "'").size(),
            1u);
    }
    EXPECT_TRUE(kept().empty());
}

TEST_F(RunAnalysis, AJobThatCannotBeKeptIsStillWaitedFor) {
    balance(9);
    // Makes every insert into analysis_jobs abort with this text. Keeping the job is a convenience
    // for later: its failure is written to stderr and the run goes on polling, because the job is
    // already submitted.
    sql("CREATE TRIGGER refuse_keeping BEFORE INSERT ON analysis_jobs "
        "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;");
    job_completes_with(FakeCloud::sample_result());
    ::testing::internal::CaptureStderr();
    Json answer = ok("run_analysis", R"({"manuscriptId":"m1"})");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Analysis job j1 not kept: database or disk is full\n");
    EXPECT_EQ(stored(),
              std::vector<std::string>{std::string(answer["id"]) + "|'" + HASH + "'|standard"});
}

// Sign-out ends the collection at once: its wait, a poll in flight, the lookup after a 404.
TEST_F(RunAnalysis, SignOutStopsTheCollectionAndItsRequests) {
    // Long limits: only the stop can end these requests early.
    core.context->cloud_timings.poll_limit = std::chrono::milliseconds(60'000);
    // In each case the collection is held at a different point. `waits_in` names the request that
    // must be in the log before the sign-out, so that the stop meets the collection there.
    struct Case {
        const char* name;
        FakeReply poll;
        FakeReply lookup;
        const char* waits_in;  // the request the collection is in at the sign-out
    } cases[] = {
        {"pending", json_reply(200, {{"status", "pending"}}), reply(404, ""),
         "GET /v1/analysis/job/*"},
        {"a poll in flight", hang(), reply(404, ""), "GET /v1/analysis/job/*"},
        {"a body in flight", stall_body(200), reply(404, ""), "GET /v1/analysis/job/*"},
        {"the lookup after a 404", reply(404, ""), hang(), "GET /v1/analysis/result"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round ends with j1 still kept, so the row is removed before it is inserted afresh.
        sql("DELETE FROM analysis_jobs;");
        keep("j1", "m1", "standard", "alice", now_ms());
        fake.always("GET /v1/analysis/job/*", c.poll);
        fake.always("GET /v1/analysis/result", c.lookup);
        auto before = fake.requests().size();
        auto waited = fake.requests(c.waits_in).size();
        auto started = std::chrono::steady_clock::now();
        commands::collect_kept_jobs(*core.context);
        // Compares with the count from before this round, as earlier rounds have left requests of
        // the same kind in the log.
        while (fake.requests(c.waits_in).size() == waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ok("auth_logout");
        core.shell.join_tasks();
        // Left alone, a hang would have held it for the poll's limit and pending until the
        // job's deadline.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(20'000));
        auto after = fake.requests();
        // The last request is the one the collection was in at the sign-out, so nothing else was
        // sent after it.
        EXPECT_EQ(after.back().path,
                  std::string_view(c.waits_in).starts_with("GET /v1/analysis/job")
                      ? "/v1/analysis/job/j1"
                      : "/v1/analysis/result");
        // Two is what the longest path needs, a poll and the lookup after its 404.
        EXPECT_LE(after.size(), before + 2);
        // A stopped collection settles nothing about the job, so the row has to survive for the
        // next sign-in.
        EXPECT_EQ(kept(), std::vector<std::string>{"j1|m1|standard|alice"});
        fake.release();
        // The round signed alice out, and the next collection needs a user again.
        core.sign_in("alice");
    }
}

// A run that waited for the collection's job when the writer signed out answers as signed out;
// it never pays for a new job after the sign-out, though this job is past its deadline.
TEST_F(RunAnalysis, ARunWaitingOnTheCollectionNeverPaysAfterSignOut) {
    balance(9);
    // 3,600,000 ms is one hour, well past the ten-minute deadline.
    keep("j1", "m1", "standard", "alice", now_ms() - 3'600'000);
    // The first poll hangs, which keeps the job in the collection's hands. The replies after it
    // are a trap: pending, then a 404 on the lookup, would let a run that carried on give up j1
    // and submit j2.
    fake.queue("GET /v1/analysis/job/*", hang());
    fake.always("GET /v1/analysis/job/*", json_reply(200, {{"status", "pending"}}));
    fake.always("GET /v1/analysis/result", reply(404, ""));
    fake.always("POST /v1/analysis", json_reply(200, {{"job_id", "j2"}}));
    commands::collect_kept_jobs(*core.context);
    while (fake.requests("GET /v1/analysis/job/*").empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::promise<app::Answer> answered;
    core.dispatcher->dispatch("run_analysis", Json{{"manuscriptId", "m1"}},
                              [&](app::Answer answer) { answered.set_value(std::move(answer)); });
    // The run waits on the job's key, which the collection holds.
    commands::JobKey key{"alice", "m1", "standard", HASH};
    // Signing out before the run is actually blocked would test an ordinary signed-out run
    // instead.
    while (core.context->flights->waiting(key) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ok("auth_logout");
    app::Answer answer = answered.get_future().get();
    core.shell.join_tasks();
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.value, Json("Not authenticated"));
    // The run stops before the submission and, as the next check shows, even before the balance
    // read.
    EXPECT_TRUE(fake.requests("POST /v1/analysis").empty());
    EXPECT_EQ(fake.requests("GET /v1/users/me").size(), 0u);
    EXPECT_EQ(kept(), std::vector<std::string>{"j1|m1|standard|alice"});
}

// Signed out and at once in again: the new collection takes over the job the stopped one held.
TEST_F(RunAnalysis, AQuickSignInAgainCollectsTheJobTheStoppedCollectionHeld) {
    keep("j1", "m1", "standard", "alice", now_ms());
    // Holds the first collection in its poll; the repeating reply then serves the second
    // collection.
    fake.queue("GET /v1/analysis/job/*", hang());
    fake.always("GET /v1/analysis/job/*",
                json_reply(200, {{"status", "complete"}, {"result", FakeCloud::sample_result()}}));
    commands::collect_kept_jobs(*core.context);
    while (fake.requests("GET /v1/analysis/job/*").empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // There is no join between the sign-out and the new collection, so the stopped one may still
    // be holding the job's key when the new one starts. The new one must wait for the job rather
    // than skip it as taken.
    ok("auth_logout");
    core.sign_in("alice");
    commands::collect_kept_jobs(*core.context);
    core.shell.join_tasks();
    EXPECT_TRUE(kept().empty());
    EXPECT_EQ(stored().size(), 1u);
}
}  // namespace
}  // namespace quorvel::testing

namespace quorvel::testing {
namespace {

TEST_F(RunAnalysis, LibraryStaysUsableWhileTheServiceWorks) {
    balance(5);
    fake.queue("POST /v1/analysis", json_reply(200, {{"job_id", "j1"}}));
    fake.queue("GET /v1/analysis/job/*", hang());  // until the poll's limit, then resent
    fake.queue("GET /v1/analysis/job/*",
               json_reply(200, {{"status", "complete"}, {"result", FakeCloud::sample_result()}}));
    std::promise<app::Answer> answered;
    core.dispatcher->dispatch("run_analysis", Json{{"manuscriptId", "m1"}},
                              [&](app::Answer answer) { answered.set_value(std::move(answer)); });
    auto run = answered.get_future();
    // Without this wait the library call could be over before the run has reached its poll, and
    // would prove nothing.
    while (fake.requests("GET /v1/analysis/job/*").empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // The poll is in flight: the library answers at once and the run is still waiting.
    EXPECT_EQ(ok("get_manuscripts").size(), 3u);
    // A wait of zero seconds only looks at the future: timeout means that the run had not finished
    // when the library answered.
    EXPECT_EQ(run.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    EXPECT_TRUE(run.get().ok);
    EXPECT_EQ(stored().size(), 1u);
}

}  // namespace
}  // namespace quorvel::testing
