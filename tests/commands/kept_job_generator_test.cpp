// Paid jobs against a service that answers each job with a random sequence, while runs of the same
// and of other analyses go on at once, collections start and stop and the program restarts. The
// service is a model that checks, as it answers:
//   - no second submission of a manuscript and type while an earlier job of it may still deliver
//     (not delivered, not ended, not polled after its deadline);
// and after each seeded sequence:
//   - every job the service delivered is stored exactly once, none other is;
//   - a run that fails does so with a text the service's answers call for, and only while a job
//     of its own is within its deadline or was paid for during the run.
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

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const std::string HASH(64, 'c');
constexpr milliseconds DEADLINE{150};
// The service counts a job's deadline from its answer, the program from receiving it, and a poll
// that began before the deadline runs to its end.
constexpr milliseconds DEADLINE_SLACK{150};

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
    TooMany,
    Broken,  // 500
    Down,    // 503
    Close,
};

// Ends that stay: the service keeps saying the same of that job.
bool sticks(Poll poll) {
    return poll == Poll::Complete || poll == Poll::Failed || poll == Poll::Lost ||
           poll == Poll::Gone || poll == Poll::Down;
}

struct ModelJob {
    std::string id;
    std::string key;  // title and type
    bool hashed = false;
    std::vector<Poll> script;
    std::size_t next = 0;
    Clock::time_point created;
    Clock::time_point deadline;
    bool delivered = false;
    bool ended = false;
    bool polled_late = false;
    bool lost = false;         // its last poll answered 404
    bool lookup_none = false;  // a lookup for it found nothing
};

class ModelService {
public:
    ModelService(uint32_t seed, std::string base) : m_random(seed), m_base(std::move(base)) {}

    FakeReply answer(const RecordedRequest& request) {
        std::lock_guard lock(m_mutex);
        if (request.path == "/v1/users/me")
            return json_reply(200, {{"credit_balance", 1000}});
        if (request.method == "POST" && request.path == "/v1/analysis")
            return submit(request);
        if (request.path.starts_with("/v1/analysis/job/"))
            return poll(request.path.substr(std::string_view("/v1/analysis/job/").size()));
        if (request.path == "/v1/analysis/result")
            return lookup(request.target);
        return reply(501, "not modelled");
    }

    std::vector<std::string> violations() {
        std::lock_guard lock(m_mutex);
        return m_violations;
    }
    std::map<std::string, ModelJob> jobs() {
        std::lock_guard lock(m_mutex);
        return m_jobs;
    }
    bool produced(const std::string& key, const std::string& text) {
        std::lock_guard lock(m_mutex);
        return m_texts[key].contains(text);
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
                           {Poll::Complete, 14},
                           {Poll::BadResult, 3},
                           {Poll::Running, 3},
                           {Poll::Failed, 2},
                           {Poll::BadBody, 3},
                           {Poll::Cut, 3},
                           {Poll::Lost, 4},
                           {Poll::Gone, 2},
                           {Poll::TooMany, 3},
                           {Poll::Broken, 4},
                           {Poll::Down, 2},
                           {Poll::Close, 2}});
    }

    FakeReply submit(const RecordedRequest& request) {
        Json sent = request.json();
        std::string type = request.target.ends_with("type=deep") ? "deep" : "standard";
        std::string key = sent["manuscript"]["title"].get<std::string>() + "/" + type;
        for (const auto& [id, job] : m_jobs) {
            if (job.key == key && !job.delivered && !job.ended && !job.polled_late)
                m_violations.push_back("second submission of " + key + " while " + id +
                                       " may still deliver");
        }
        ModelJob job;
        job.id = "job-" + std::to_string(m_jobs.size() + 1);
        job.key = key;
        job.hashed = sent["manuscript"]["version_hash"].is_string();
        int polls = std::uniform_int_distribution<int>(1, 4)(m_random);
        for (int i = 0; i < polls; ++i)
            job.script.push_back(random_poll());
        job.created = Clock::now();
        job.deadline = job.created + DEADLINE;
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

    void expect_text(const ModelJob& job, std::string text) {
        m_texts[job.key].insert(std::move(text));
    }

    FakeReply poll(const std::string& id) {
        auto found = m_jobs.find(id);
        if (found == m_jobs.end()) {
            m_violations.push_back("poll of unknown job " + id);
            return reply(500, "unknown");
        }
        ModelJob& job = found->second;
        if (Clock::now() > job.deadline)
            job.polled_late = true;
        Poll next = job.script[std::min(job.next, job.script.size() - 1)];
        if (sticks(next))
            job.script.resize(std::min(job.next, job.script.size() - 1) + 1);
        ++job.next;
        job.lost = next == Poll::Lost;
        std::string url = m_base + "/v1/analysis/job/" + id;
        switch (next) {
            case Poll::Pending:
                return json_reply(200, {{"status", "pending"}});
            case Poll::Complete:
                job.delivered = true;
                return json_reply(200, {{"status", "complete"}, {"result", result_of(job)}});
            case Poll::BadResult:
                expect_text(job, "missing field `character_analyses`");
                return json_reply(200, {{"status", "complete"}, {"result", Json::object()}});
            case Poll::Running:
                expect_text(job, R"(unexpected poll response: {"status":"running"})");
                return json_reply(200, {{"status", "running"}});
            case Poll::Failed:
                job.ended = true;
                expect_text(job, R"(unexpected poll response: {"status":"failed"})");
                return json_reply(200, {{"status", "failed"}});
            case Poll::BadBody:
                expect_text(job, "error decoding response body");
                return reply(200, "{\"status\":");
            case Poll::Cut:
                expect_text(job, "error reading response body for url (" + url +
                                     "): Transferred a partial file");
                return cut_body(200);
            case Poll::Lost:
                if (!job.hashed) {
                    job.ended = true;
                    expect_text(job, "analysis job not found and no version hash to recover from");
                }
                return reply(404, "");
            case Poll::Gone:
                job.ended = true;
                expect_text(job, "analysis result expired; please run again");
                return reply(410, "");
            case Poll::TooMany:
                expect_text(job, "poll error 429: later");
                return reply(429, "later", "text/plain");
            case Poll::Broken:
                expect_text(job, "poll error 500: boom");
                return reply(500, "boom", "text/plain");
            case Poll::Down:
                job.ended = true;
                expect_text(job, "analysis failed: down");
                return reply(503, "down", "text/plain");
            case Poll::Close:
                expect_text(job, "poll error after 3 attempts: error sending request for url (" +
                                     url + ")");
                return close_connection();
        }
        return reply(500, "unmodelled");
    }

    // The newest job of the version and type asked for.
    FakeReply lookup(const std::string& target) {
        std::string type = target.ends_with("type=deep") ? "deep" : "standard";
        ModelJob* newest = nullptr;
        for (auto& [id, job] : m_jobs) {
            if (job.hashed && job.key.ends_with("/" + type) &&
                (!newest || job.created > newest->created))
                newest = &job;
        }
        if (!newest) {
            m_violations.push_back("lookup without a job: " + target);
            return reply(404, "");
        }
        ModelJob& job = *newest;
        int roll = std::uniform_int_distribution<int>(0, 4)(m_random);
        if (job.delivered || (!job.lookup_none && roll <= 1)) {
            job.delivered = true;
            return json_reply(200, {{"result", result_of(job)}});
        }
        if (job.lookup_none || roll <= 3) {
            job.lookup_none = true;
            if (job.lost)
                job.ended = true;
            expect_text(job, "analysis result expired; please run again");
            return reply(404, "");
        }
        expect_text(job, "fallback result fetch error 500");
        return reply(500, "");
    }

    std::mutex m_mutex;
    std::mt19937 m_random;
    std::string m_base;
    std::map<std::string, ModelJob> m_jobs;
    std::map<std::string, std::set<std::string>> m_texts;
    std::vector<std::string> m_violations;
};

struct RunRecord {
    std::string key;
    Clock::time_point started;
    bool signed_out = false;  // the user signed out as it started
    app::Answer answer;
};

class KeptJobGenerator : public CloudTest {
protected:
    KeptJobGenerator() {
        sql("INSERT INTO manuscripts (id, title, user_sub, language_code, version_hash) VALUES "
            "('m1', 'Harbour', 'alice', 'en', '" +
            HASH +
            "'), ('m2', 'Draft', 'alice', 'en', NULL);"
            "INSERT INTO scenes (id, manuscript_id, position, content) VALUES "
            "('s1', 'm1', 0, 'Anna waits.'), ('s2', 'm2', 0, 'Tom leaves.');");
    }

    static void fast(cloud::Timings& timings) {
        timings.poll_interval = milliseconds(5);
        timings.resend_delay = milliseconds(1);
        timings.job_deadline = DEADLINE;
    }

    std::unique_ptr<TestCore> start() {
        auto started = std::make_unique<TestCore>(core.data_dir);
        started->settings.api_base_url = fake.base_url();
        started->context->cloud_timings = core.context->cloud_timings;
        fast(started->context->cloud_timings);
        started->sign_in("alice");
        return started;
    }

    // One seeded life: a few steps, each some runs at once, perhaps with a collection, a sign-out
    // or a restart; then a restart whose collection settles what is left.
    void live(uint32_t seed) {
        sql("DELETE FROM analysis_jobs; DELETE FROM analysis_cache;");
        ModelService service(seed, fake.base_url());
        fake.serve([&](const RecordedRequest& request) { return service.answer(request); });
        std::mt19937 random(seed ^ 0x9e3779b9u);
        auto roll = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };

        std::unique_ptr<TestCore> program = start();
        std::vector<RunRecord> runs;
        std::mutex runs_mutex;
        int steps = 3 + roll(4);
        for (int step = 0; step < steps; ++step) {
            switch (roll(6)) {
                case 0:
                    program.reset();
                    program = start();
                    commands::collect_kept_jobs(*program->context);
                    break;
                case 1:
                    commands::collect_kept_jobs(*program->context);
                    break;
                case 2:
                    std::this_thread::sleep_for(DEADLINE);
                    break;
                default:
                    break;
            }
            int count = 1 + roll(3);
            bool sign_out = roll(5) == 0;
            std::vector<std::promise<void>> done(static_cast<std::size_t>(count));
            for (auto& finished : done) {
                bool draft = roll(3) == 0;
                bool deep = roll(2) == 0;
                std::string key =
                    std::string(draft ? "Draft" : "Harbour") + "/" + (deep ? "deep" : "standard");
                Json args{{"manuscriptId", draft ? "m2" : "m1"}};
                if (deep)
                    args["analysisType"] = "deep";
                auto started = Clock::now();
                program->dispatcher->dispatch(
                    "run_analysis", args, [&, key, started, sign_out](app::Answer answer) {
                        {
                            std::lock_guard lock(runs_mutex);
                            runs.push_back({key, started, sign_out, std::move(answer)});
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
                program->sign_in("alice");
        }
        program->shell.join_tasks();
        // Past every deadline, a last collection settles every job still kept.
        std::this_thread::sleep_for(DEADLINE + DEADLINE_SLACK);
        program.reset();
        program = start();
        commands::collect_kept_jobs(*program->context);
        program->shell.join_tasks();

        check(service, runs);
        program.reset();
        fake.serve(nullptr);
    }

    void check(ModelService& service, const std::vector<RunRecord>& runs) {
        for (const std::string& violation : service.violations())
            ADD_FAILURE() << violation;
        auto jobs = service.jobs();
        std::map<std::string, int> stored;
        for (const std::string& report : rows("SELECT full_report FROM analysis_cache"))
            ++stored[report];
        for (const auto& [id, job] : jobs)
            EXPECT_EQ(stored[id], job.delivered ? 1 : 0) << id << " of " << job.key;
        EXPECT_EQ(rows("SELECT job_id FROM analysis_jobs"), std::vector<std::string>{});

        for (const RunRecord& run : runs) {
            if (run.answer.ok || (run.signed_out && run.answer.value == Json("Not authenticated")))
                continue;
            std::string text = run.answer.value.is_string() ? run.answer.value.get<std::string>()
                                                            : run.answer.value.dump();
            EXPECT_TRUE(text == cloud::JOB_TIMED_OUT || service.produced(run.key, text))
                << run.key << ": " << text;
            bool own_job = false;
            for (const auto& [id, job] : jobs) {
                if (job.key == run.key &&
                    (job.created >= run.started || job.deadline + DEADLINE_SLACK > run.started))
                    own_job = true;
            }
            EXPECT_TRUE(own_job) << run.key << " refused by a job past its deadline: " << text;
        }
    }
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
