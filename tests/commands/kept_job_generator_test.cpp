// Paid jobs against a service that answers each job with a random sequence, while runs of the same
// and of other analyses go on at once, collections start and stop, the program restarts, the
// writer signs out or another writer signs in, and the program's wall clock steps back and forth
// while the monotonic clock runs on. The service is a model with its own idea of a job's life: a
// job is owed until it was delivered, ended by the service (failed, gone), answered without a
// result past its deadline (a poll and then a lookup that answer), or unanswered for a day. It
// checks, as it answers:
//   - no second submission of a user's manuscript and type while an earlier job of it is owed;
//   - every poll of a job carries the token of the job's user;
// and after each seeded sequence:
//   - every job the program forgot was no longer owed when it forgot it;
//   - every job the service delivered is stored exactly once, none other is, and none is kept;
//   - a run that succeeds answers with the row of its own key;
//   - a run that fails does so with a text its own job met while that job was owed, or as signed
//     out when the writer signed out during it.
// The program's clock may be off by what it cannot know: a job it did not submit itself is dated
// by the wall clock of its first sighting in the process.
#include <atomic>
#include <cstdlib>
#include <future>
#include <map>
#include <mutex>
#include <random>
#include <set>

#include "commands/cloud_fixture.hpp"
#include "commands/kept_job_collection.hpp"

namespace quorvel::testing {
namespace {

using std::chrono::milliseconds;

constexpr int64_t DEADLINE_MS = 150;
constexpr int64_t DAY_MS = 600;
// The program forgets a job in the same transaction that the trigger dates; the two clocks read
// apart by at most this much.
constexpr int64_t DROP_SLACK_MS = 5;

int64_t now_ms() {
    return std::chrono::duration_cast<milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

enum class Poll {
    Pending,
    Complete,
    BadResult,
    Running,
    Failed,
    BadBody,
    Cut,
    Lost,  // 404: the lookup by version decides
    Gone,  // 410
    Unauthorized,
    TooMany,
    Broken,  // 500
    Down,    // 503
    Close,
};

enum class Lookup { Found, None, Broken, Close };

// Ends that stay: the service keeps saying the same of that job.
bool sticks(Poll poll) {
    return poll == Poll::Complete || poll == Poll::Failed || poll == Poll::Lost ||
           poll == Poll::Gone || poll == Poll::Down;
}

bool answers(Poll poll) {
    return poll != Poll::Cut && poll != Poll::Unauthorized && poll != Poll::TooMany &&
           poll != Poll::Broken && poll != Poll::Close;
}

struct ModelJob {
    std::string id;
    std::string user;
    std::string key;  // user, title and type
    bool hashed = false;
    std::vector<Poll> script;
    std::size_t next = 0;
    int64_t created = 0;
    std::size_t life = 0;              // the program's life that submitted it
    int64_t stamp_offset = 0;          // the program's wall clock then, less the true time
    std::optional<int64_t> settled;    // since when the service's word ends it: delivered or ended
    std::optional<int64_t> timed_out;  // since when it answered without a result past its deadline
    int last_poll = 0;                 // the service's count of polls at its last poll
    bool delivered = false;
    bool lost = false;                   // its last poll answered 404
    std::optional<int64_t> late_answer;  // a poll past its deadline answered without result
    std::set<std::string> texts;
};

// The program's lives and the steps of its wall clock, on the true clock.
struct ClockHistory {
    std::vector<int64_t> starts{0};                            // when each life began
    std::vector<std::pair<int64_t, int64_t>> offsets{{0, 0}};  // from when, how far ahead

    std::size_t life_at(int64_t at) const {
        std::size_t life = 0;
        while (life + 1 < starts.size() && starts[life + 1] <= at)
            ++life;
        return life;
    }

    // How much older than it is the program may take the job to be at `at`: nothing in the life
    // that submitted it; in a later one, how much further ahead its wall clock was, when it first
    // saw the job in that life, than at the stamp.
    int64_t error(const ModelJob& job, int64_t at) const {
        std::size_t life = life_at(at);
        if (life == job.life)
            return 0;
        int64_t widest = INT64_MIN;
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            auto [from, offset] = offsets[i];
            bool until_start = i + 1 < offsets.size() && offsets[i + 1].first <= starts[life];
            if (!until_start && from <= at)
                widest = std::max(widest, offset);
        }
        return std::max<int64_t>(0, widest - job.stamp_offset);
    }

    bool unanswered_for_a_day(const ModelJob& job, int64_t at) const {
        return at - job.created + error(job, at) >= DAY_MS;
    }

    // Whether the job may be given up at `at`.
    bool released(const ModelJob& job, int64_t at) const {
        return (job.settled && *job.settled <= at) || (job.timed_out && *job.timed_out <= at) ||
               unanswered_for_a_day(job, at);
    }
};

class ModelService {
public:
    ModelService(uint32_t seed, std::string base) : m_random(seed), m_base(std::move(base)) {}

    FakeReply answer(const RecordedRequest& request) {
        std::lock_guard lock(m_mutex);
        if (request.path == "/v1/users/me")
            return json_reply(200, {{"credit_balance", 1000}});
        auto token = request.header("Authorization");
        std::string user = token && token->starts_with("Bearer tok-") ? token->substr(11) : "";
        if (request.method == "POST" && request.path == "/v1/analysis")
            return submit(request, user);
        if (request.path.starts_with("/v1/analysis/job/"))
            return poll(request.path.substr(std::string_view("/v1/analysis/job/").size()), user);
        if (request.path == "/v1/analysis/result")
            return lookup(request.target, user);
        return reply(501, "not modelled");
    }

    // The program's wall clock runs `offset_ms` ahead of the true time from now on.
    void step_clock(int64_t offset_ms) {
        std::lock_guard lock(m_mutex);
        m_history.offsets.emplace_back(now_ms(), offset_ms);
    }
    int64_t offset() {
        std::lock_guard lock(m_mutex);
        return m_history.offsets.back().second;
    }
    void restart() {
        std::lock_guard lock(m_mutex);
        m_history.starts.push_back(now_ms());
    }
    // From now on every look gets an answer and a job is pending or at its end, so every job left
    // settles at its deadline.
    void settle() {
        std::lock_guard lock(m_mutex);
        m_settling = true;
    }

    std::vector<std::string> violations() {
        std::lock_guard lock(m_mutex);
        return m_violations;
    }
    std::map<std::string, ModelJob> jobs() {
        std::lock_guard lock(m_mutex);
        return m_jobs;
    }

    ClockHistory history() {
        std::lock_guard lock(m_mutex);
        return m_history;
    }

private:
    template <typename T>
    T pick(std::initializer_list<std::pair<T, int>> weighted) {
        int total = 0;
        for (const auto& [value, weight] : weighted)
            total += weight;
        int roll = std::uniform_int_distribution<int>(0, total - 1)(m_random);
        for (const auto& [value, weight] : weighted) {
            if ((roll -= weight) < 0)
                return value;
        }
        return weighted.begin()->first;
    }

    Poll random_poll() {
        return pick<Poll>({{Poll::Pending, 30},
                           {Poll::Complete, 12},
                           {Poll::BadResult, 3},
                           {Poll::Running, 3},
                           {Poll::Failed, 2},
                           {Poll::BadBody, 3},
                           {Poll::Cut, 3},
                           {Poll::Lost, 4},
                           {Poll::Gone, 2},
                           {Poll::Unauthorized, 3},
                           {Poll::TooMany, 3},
                           {Poll::Broken, 5},
                           {Poll::Down, 2},
                           {Poll::Close, 2}});
    }

    static void settle(ModelJob& job) {
        if (!job.settled)
            job.settled = now_ms();
    }
    static void time_out(ModelJob& job) {
        if (!job.timed_out)
            job.timed_out = now_ms();
    }

    FakeReply submit(const RecordedRequest& request, const std::string& user) {
        Json sent = request.json();
        std::string type = request.target.ends_with("type=deep") ? "deep" : "standard";
        std::string key = user + "/" + sent["manuscript"]["title"].get<std::string>() + "/" + type;
        int64_t now = now_ms();
        for (const auto& [id, job] : m_jobs) {
            if (job.key == key && !m_history.released(job, now))
                m_violations.push_back("second submission of " + key + " while " + id + " is owed");
        }
        ModelJob job;
        job.id = "job-" + std::to_string(m_jobs.size() + 1);
        job.user = user;
        job.key = key;
        job.hashed = sent["manuscript"]["version_hash"].is_string();
        int polls = std::uniform_int_distribution<int>(1, 4)(m_random);
        for (int i = 0; i < polls; ++i)
            job.script.push_back(random_poll());
        job.created = now;
        job.life = m_history.starts.size() - 1;
        job.stamp_offset = m_history.offsets.back().second;
        std::string id = job.id;
        m_jobs.emplace(id, std::move(job));
        return json_reply(200, {{"job_id", id}});
    }

    Json result_of(const ModelJob& job) {
        return {{"character_analyses", Json::array()},
                {"timeline_analysis", Json::array()},
                {"plot_thread_analysis", Json::array()},
                {"overall_assessment", job.id}};
    }

    FakeReply poll(const std::string& id, const std::string& user) {
        auto found = m_jobs.find(id);
        if (found == m_jobs.end()) {
            m_violations.push_back("poll of unknown job " + id);
            return reply(500, "unknown");
        }
        ModelJob& job = found->second;
        if (job.user != user)
            m_violations.push_back(id + " of " + job.user + " polled as '" + user + "'");
        job.last_poll = ++m_polls;
        Poll next = job.script[std::min(job.next, job.script.size() - 1)];
        if (sticks(next))
            job.script.resize(std::min(job.next, job.script.size() - 1) + 1);
        ++job.next;
        // Settling, a job is pending until its script's end.
        if (m_settling && !sticks(next))
            next = Poll::Pending;
        int64_t now = now_ms();
        job.lost = next == Poll::Lost;
        job.late_answer.reset();
        if (answers(next) && next != Poll::Complete && next != Poll::Lost &&
            now - job.created + m_history.error(job, now) >= DEADLINE_MS) {
            job.late_answer = now;
            // Without a version there is no lookup: the poll was the last look.
            if (!job.hashed)
                time_out(job);
        }
        std::string url = m_base + "/v1/analysis/job/" + id;
        auto say = [&](std::string text) { job.texts.insert(std::move(text)); };
        switch (next) {
            case Poll::Pending:
                return json_reply(200, {{"status", "pending"}});
            case Poll::Complete:
                job.delivered = true;
                settle(job);
                return json_reply(200, {{"status", "complete"}, {"result", result_of(job)}});
            case Poll::BadResult:
                say("missing field `character_analyses`");
                return json_reply(200, {{"status", "complete"}, {"result", Json::object()}});
            case Poll::Running:
                say(R"(unexpected poll response: {"status":"running"})");
                return json_reply(200, {{"status", "running"}});
            case Poll::Failed:
                settle(job);
                say(R"(unexpected poll response: {"status":"failed"})");
                return json_reply(200, {{"status", "failed"}});
            case Poll::BadBody:
                say("error decoding response body");
                return reply(200, "{\"status\":");
            case Poll::Cut:
                say("error reading response body for url (" + url +
                    "): Transferred a partial file");
                return cut_body(200);
            case Poll::Lost:
                if (!job.hashed) {
                    settle(job);
                    say("analysis job not found and no version hash to recover from");
                }
                return reply(404, "");
            case Poll::Gone:
                settle(job);
                say("analysis result expired; please run again");
                return reply(410, "");
            case Poll::Unauthorized:
                say("poll error 401: expired");
                return reply(401, "expired", "text/plain");
            case Poll::TooMany:
                say("poll error 429: later");
                return reply(429, "later", "text/plain");
            case Poll::Broken:
                say("poll error 500: boom");
                return reply(500, "boom", "text/plain");
            case Poll::Down:
                settle(job);
                say("analysis failed: down");
                return reply(503, "down", "text/plain");
            case Poll::Close:
                say("poll error after 3 attempts: error sending request for url (" + url + ")");
                return close_connection();
        }
        return reply(500, "unmodelled");
    }

    // The lookup answers for the job of that version and type polled last.
    FakeReply lookup(const std::string& target, const std::string& user) {
        std::string type = target.ends_with("type=deep") ? "deep" : "standard";
        ModelJob* job = nullptr;
        for (auto& [id, candidate] : m_jobs) {
            if (candidate.user == user && candidate.hashed && candidate.key.ends_with("/" + type) &&
                candidate.last_poll > 0 && (!job || candidate.last_poll > job->last_poll))
                job = &candidate;
        }
        if (!job) {
            m_violations.push_back("lookup without a polled job: " + target);
            return reply(404, "");
        }
        Lookup next = job->delivered ? Lookup::Found
                                     : pick<Lookup>({{Lookup::Found, 2},
                                                     {Lookup::None, 5},
                                                     {Lookup::Broken, 2},
                                                     {Lookup::Close, 1}});
        if (m_settling && (next == Lookup::Broken || next == Lookup::Close))
            next = Lookup::None;
        std::string url = m_base + target;
        switch (next) {
            case Lookup::Found:
                job->delivered = true;
                settle(*job);
                return json_reply(200, {{"result", result_of(*job)}});
            case Lookup::None:
                if (job->lost) {
                    settle(*job);
                    job->texts.insert("analysis result expired; please run again");
                } else if (job->late_answer) {
                    time_out(*job);
                }
                return reply(404, "");
            case Lookup::Broken:
                job->texts.insert("fallback result fetch error 500");
                return reply(500, "");
            case Lookup::Close:
                job->texts.insert("fallback result fetch failed: error sending request for url (" +
                                  url + ")");
                return close_connection();
        }
        return reply(500, "unmodelled");
    }

    std::mutex m_mutex;
    std::mt19937 m_random;
    std::string m_base;
    std::map<std::string, ModelJob> m_jobs;
    int m_polls = 0;
    std::vector<std::string> m_violations;
    ClockHistory m_history;
    bool m_settling = false;
};

struct Manuscript {
    const char* id;
    const char* user;
    const char* title;
};

// Both writers have a "Harbour"; only alice's draft has no version.
const Manuscript MANUSCRIPTS[] = {
    {"m1", "alice", "Harbour"},
    {"m2", "alice", "Draft"},
    {"mb", "bob", "Harbour"},
};

struct RunRecord {
    std::string key;
    std::string manuscript;
    std::string type;
    int64_t started = 0;
    int64_t ended = 0;
    bool signed_out = false;  // the writer signed out while it ran
    app::Answer answer;
};

class KeptJobGenerator : public CloudTest {
protected:
    KeptJobGenerator() {
        sql("INSERT INTO manuscripts (id, title, user_sub, language_code, version_hash) VALUES "
            "('m1', 'Harbour', 'alice', 'en', '" +
            std::string(64, 'c') +
            "'), ('m2', 'Draft', 'alice', 'en', NULL), ('mb', 'Harbour', 'bob', 'en', '" +
            std::string(64, 'b') +
            "');"
            "INSERT INTO scenes (id, manuscript_id, position, content) VALUES "
            "('s1', 'm1', 0, 'Anna waits.'), ('s2', 'm2', 0, 'Tom leaves.'), "
            "('s3', 'mb', 0, 'Bo rows.');"
            "CREATE TABLE dropped_jobs (job_id TEXT, at_ms INTEGER);"
            "CREATE TRIGGER note_dropped_job AFTER DELETE ON analysis_jobs BEGIN "
            "INSERT INTO dropped_jobs VALUES (old.job_id, "
            "CAST((julianday('now') - 2440587.5) * 86400000.0 AS INTEGER)); END;");
    }

    static void fast(cloud::Timings& timings) {
        timings.poll_interval = milliseconds(5);
        timings.resend_delay = milliseconds(1);
        timings.job_deadline = milliseconds(DEADLINE_MS);
        timings.job_unanswered_limit = milliseconds(DAY_MS);
    }

    void sign_in(TestCore& program, const std::string& user) {
        program.sign_in(user);
        MUST(program.auth.lock())->access_token = "tok-" + user;
    }

    std::unique_ptr<TestCore> start(const std::string& user) {
        auto started = std::make_unique<TestCore>(core.data_dir);
        started->settings.api_base_url = fake.base_url();
        started->context->cloud_timings = core.context->cloud_timings;
        fast(started->context->cloud_timings);
        started->context->wall_clock = [this] {
            return std::chrono::system_clock::now() + milliseconds(m_offset.load());
        };
        sign_in(*started, user);
        return started;
    }

    // One seeded life: a few steps, each some runs at once, perhaps with a collection, a
    // sign-out, another writer, a clock step or a restart; then the service answers every look,
    // and a restart whose collection settles what is left.
    void live(uint32_t seed) {
        sql("DELETE FROM analysis_jobs; DELETE FROM analysis_cache; DELETE FROM dropped_jobs;");
        ModelService service(seed, fake.base_url());
        m_offset = 0;
        fake.serve([&](const RecordedRequest& request) { return service.answer(request); });
        std::mt19937 random(seed ^ 0x9e3779b9u);
        auto roll = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };

        std::string user = "alice";
        std::unique_ptr<TestCore> program = start(user);
        std::vector<RunRecord> runs;
        std::mutex runs_mutex;
        int steps = 3 + roll(5);
        for (int step = 0; step < steps; ++step) {
            switch (roll(9)) {
                case 0:
                    program.reset();
                    service.restart();
                    program = start(user);
                    commands::collect_kept_jobs(*program->context);
                    break;
                case 1:
                    commands::collect_kept_jobs(*program->context);
                    break;
                case 2:
                    std::this_thread::sleep_for(milliseconds(DEADLINE_MS));
                    break;
                case 3:
                    std::this_thread::sleep_for(milliseconds(DAY_MS / 2));
                    break;
                case 4: {
                    // The wall clock steps; the monotonic clock runs on.
                    const int64_t steps_ms[] = {-DAY_MS, -2 * DEADLINE_MS, 2 * DEADLINE_MS, DAY_MS};
                    int64_t offset = service.offset() + steps_ms[roll(4)];
                    service.step_clock(offset);
                    m_offset = offset;
                    break;
                }
                case 5:
                    // Another writer signs in on the same program.
                    EXPECT_TRUE(program->call("auth_logout").ok);
                    user = user == "alice" ? "bob" : "alice";
                    sign_in(*program, user);
                    commands::collect_kept_jobs(*program->context);
                    break;
                default:
                    break;
            }
            std::vector<const Manuscript*> mine;
            for (const Manuscript& manuscript : MANUSCRIPTS) {
                if (manuscript.user == user)
                    mine.push_back(&manuscript);
            }
            int count = 1 + roll(3);
            bool sign_out = roll(5) == 0;
            std::vector<std::promise<void>> done(static_cast<std::size_t>(count));
            for (auto& finished : done) {
                const Manuscript& manuscript =
                    *mine[static_cast<std::size_t>(roll(static_cast<int>(mine.size())))];
                std::string type = roll(2) == 0 ? "deep" : "standard";
                RunRecord record{.key = user + "/" + manuscript.title + "/" + type,
                                 .manuscript = manuscript.id,
                                 .type = type,
                                 .started = now_ms(),
                                 .signed_out = sign_out,
                                 .answer = {}};
                Json args{{"manuscriptId", manuscript.id}, {"accessToken", "tok-" + user}};
                if (type == "deep")
                    args["analysisType"] = "deep";
                program->dispatcher->dispatch("run_analysis", args,
                                              [&, record](app::Answer answer) mutable {
                                                  record.ended = now_ms();
                                                  record.answer = std::move(answer);
                                                  {
                                                      std::lock_guard lock(runs_mutex);
                                                      runs.push_back(std::move(record));
                                                  }
                                                  finished.set_value();
                                              });
            }
            if (sign_out) {
                EXPECT_TRUE(program->call("auth_logout").ok);
            }
            for (auto& finished : done)
                finished.get_future().wait();
            if (!MUST(program->auth.lock())->user_sub)
                sign_in(*program, user);
        }
        program->shell.join_tasks();
        // Every look is answered from now on: past every deadline, one collection per writer
        // settles every job still kept.
        service.settle();
        std::this_thread::sleep_for(milliseconds(DEADLINE_MS));
        for (const char* last : {"alice", "bob"}) {
            program.reset();
            service.restart();
            program = start(last);
            commands::collect_kept_jobs(*program->context);
            program->shell.join_tasks();
        }

        check(service, runs);
        program.reset();
        fake.serve(nullptr);
    }

    void check(ModelService& service, const std::vector<RunRecord>& runs) {
        for (const std::string& violation : service.violations())
            ADD_FAILURE() << violation;
        auto jobs = service.jobs();
        ClockHistory clock = service.history();

        std::map<std::string, int> stored;
        for (const std::string& report : rows("SELECT full_report FROM analysis_cache"))
            ++stored[report];
        for (const auto& [id, job] : jobs)
            EXPECT_EQ(stored[id], job.delivered ? 1 : 0) << id << " of " << job.key;
        EXPECT_EQ(rows("SELECT job_id FROM analysis_jobs"), std::vector<std::string>{});

        for (const std::string& row : rows("SELECT job_id || '|' || at_ms FROM dropped_jobs")) {
            std::string id = row.substr(0, row.find('|'));
            int64_t at = std::stoll(row.substr(row.find('|') + 1));
            auto job = jobs.find(id);
            ASSERT_NE(job, jobs.end()) << "dropped unknown job " << id;
            EXPECT_TRUE(clock.released(job->second, at + DROP_SLACK_MS))
                << id << " of " << job->second.key << " forgotten while owed, "
                << at - job->second.created << " ms after its submission";
        }

        for (const RunRecord& run : runs) {
            if (run.answer.ok) {
                const Json& row = run.answer.value;
                EXPECT_EQ(row["manuscript_id"], run.manuscript) << run.key;
                EXPECT_EQ(row["analysis_type"], run.type) << run.key;
                auto job =
                    jobs.find(row["full_report"].is_string() ? row["full_report"].get<std::string>()
                                                             : std::string());
                EXPECT_TRUE(job != jobs.end() && job->second.key == run.key)
                    << run.key << " answered with the row of "
                    << (job == jobs.end() ? "no job" : job->second.key);
                continue;
            }
            if (run.signed_out && run.answer.value == Json("Not authenticated"))
                continue;
            std::string text = run.answer.value.is_string() ? run.answer.value.get<std::string>()
                                                            : run.answer.value.dump();
            bool own = false;
            for (const auto& [id, job] : jobs) {
                // Its own job: of its key, submitted before it ended, and not yet settled by the
                // service's word when it began.
                bool alive = job.created <= run.ended &&
                             (!job.settled || *job.settled + DROP_SLACK_MS >= run.started);
                bool said = job.texts.contains(text) ||
                            (text == cloud::JOB_TIMED_OUT &&
                             (job.timed_out || clock.unanswered_for_a_day(job, run.ended)));
                if (job.key == run.key && alive && said)
                    own = true;
            }
            EXPECT_TRUE(own) << run.key << " failed with a text none of its own jobs met: " << text;
        }
    }

    std::atomic<int64_t> m_offset{0};
};

TEST_F(KeptJobGenerator, RandomServiceAnswersKeepTheJobsInvariants) {
    fast(core.context->cloud_timings);
    const char* wanted = std::getenv("QUORVEL_JOB_LIVES");
    int lives = wanted ? std::atoi(wanted) : 25;
    const char* from = std::getenv("QUORVEL_JOB_SEED");
    uint32_t first = from ? static_cast<uint32_t>(std::strtoul(from, nullptr, 10)) : 1;
    for (int i = 0; i < lives && !HasFailure(); ++i) {
        uint32_t seed = first + static_cast<uint32_t>(i);
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The collections report each job they give up on; that is expected here.
        ::testing::internal::CaptureStderr();
        live(seed);
        (void)::testing::internal::GetCapturedStderr();
    }
    std::printf("kept-job lives: %d\n", lives);
}

}  // namespace
}  // namespace quorvel::testing
