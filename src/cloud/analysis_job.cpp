#include "cloud/analysis_job.hpp"

#include <thread>

#include "cloud/job_life.hpp"
#include "util/http.hpp"

namespace quorvel::cloud {
namespace {

// What one look met: the result, or the look's own text.
struct Seen {
    Answer answer;
    Result<AnalysisBackendResponse> result;
};

Seen seen(Answer answer, std::string text) {
    return {answer, Error(std::move(text))};
}

// Statuses that tell nothing of the job: the service or the way to it is in trouble, or the
// request was turned away before anyone looked (429, 401).
bool tells_nothing(long status) {
    return (status >= 500 && status != 503) || status == 429 || status == 401;
}

// A 2xx body that could not be decoded: cut off or timed out it tells nothing; whole, it is an
// answer that cannot be used.
Answer undecoded(const HttpReply& reply) {
    return reply.body_error ? Answer::None : Answer::Unusable;
}

// The member `result` of a decoded answer, read as the analysis result.
Seen result_member(const Json& answer, const char* missing) {
    if (answer.is_object()) {
        auto member = answer.find("result");
        if (member != answer.end()) {
            auto result = read_analysis_result(*member);
            return {result.is_error() ? Answer::Unusable : Answer::Result, std::move(result)};
        }
    }
    return seen(Answer::Unusable, missing);
}

bool sleep(const ApiClient& client, milliseconds duration) {
    if (client.stop())
        return client.stop()->sleep_for(duration);
    std::this_thread::sleep_for(duration);
    return true;
}

// The lookup by version hash: Gone when the service has no result for it.
Seen look_up(const ApiClient& client, AnalysisType type, const std::string& version_hash) {
    // The import writes the hash as 64 hexadecimal digits, which need no escaping.
    std::string target = "/v1/analysis/result?version_hash=" + version_hash +
                         "&type=" + std::string(analysis_type_name(type));
    const Timings& timings = client.timings();
    auto reply =
        client.send(Method::Get, target, nullptr, timings.poll_limit, timings.download_limit);
    if (reply.is_error())
        return seen(Answer::None, "fallback result fetch failed: " + reply.error());
    long status = reply.value().response.status;
    if (is_success(reply.value())) {
        auto answer = decode_json_body(reply.value());
        if (answer.is_error())
            return seen(undecoded(reply.value()), answer.error());
        return result_member(answer.value(), "missing result in fallback response");
    }
    if (status == 404 || status == 410)
        return seen(Answer::Gone, JOB_EXPIRED);
    return seen(tells_nothing(status) ? Answer::None : Answer::Unusable,
                "fallback result fetch error " + std::to_string(status));
}

// The poll's request, sent up to three times while no answer head arrives. None when stopped.
std::optional<Result<HttpReply>> send_poll(const ApiClient& client, const std::string& target) {
    const Timings& timings = client.timings();
    for (int resends = 0;; ++resends) {
        auto reply =
            client.send(Method::Get, target, nullptr, timings.poll_limit, timings.download_limit);
        if (client.stopped())
            return std::nullopt;
        if (!reply.is_error())
            return reply;
        if (resends == 2)
            return Result<HttpReply>(Error("poll error after 3 attempts: " + reply.error()));
        if (!sleep(client, timings.resend_delay))
            return std::nullopt;
    }
}

struct Polled {
    Seen seen;
    bool looked_up = false;  // a 404 already asked for the result by version hash
};

// One poll, with the lookup its 404 calls for. None when stopped.
std::optional<Polled> poll(const ApiClient& client, AnalysisType type, const std::string& target,
                           const std::optional<std::string>& version_hash) {
    auto sent = send_poll(client, target);
    if (!sent)
        return std::nullopt;
    if (sent->is_error())
        return Polled{seen(Answer::None, sent->error())};
    const HttpReply& reply = sent->value();
    long status = reply.response.status;
    if (status == 404) {
        if (!version_hash)
            return Polled{
                seen(Answer::Gone, "analysis job not found and no version hash to recover from")};
        Seen found = look_up(client, type, *version_hash);
        if (client.stopped())
            return std::nullopt;
        return Polled{std::move(found), true};
    }
    if (status == 410)
        return Polled{seen(Answer::Gone, JOB_EXPIRED)};
    if (status == 503)
        return Polled{seen(Answer::Failed, "analysis failed: " + body_text(reply))};
    if (!is_success(reply))
        return Polled{seen(tells_nothing(status) ? Answer::None : Answer::Unusable,
                           "poll error " + std::to_string(status) + ": " + body_text(reply))};

    auto answer = decode_json_body(reply);
    if (answer.is_error())
        return Polled{seen(undecoded(reply), answer.error())};
    auto state = string_member(answer.value(), "status");
    if (state == "pending")
        return Polled{seen(Answer::Pending, JOB_TIMED_OUT)};
    if (state == "complete")
        return Polled{result_member(answer.value(), "missing result in complete response")};
    return Polled{seen(state == "failed" ? Answer::Failed : Answer::Unusable,
                       "unexpected poll response: " + compact_json_text(answer.value()))};
}

// One look in the given phase. None when stopped.
std::optional<Seen> look(const ApiClient& client, AnalysisType type, const std::string& target,
                         const std::optional<std::string>& version_hash, Phase phase) {
    auto polled = poll(client, type, target, version_hash);
    if (!polled)
        return std::nullopt;
    Answer answer = polled->seen.answer;
    bool settled = answer == Answer::Result || answer == Answer::Failed || answer == Answer::Gone;
    if (phase == Phase::BeforeDeadline || settled || polled->looked_up || !version_hash)
        return std::move(polled->seen);
    // From the deadline on, the service may hold the result under its version.
    Seen found = look_up(client, type, *version_hash);
    if (client.stopped())
        return std::nullopt;
    if (found.answer == Answer::Result || (found.answer == Answer::None && answer != Answer::None))
        return found;
    return std::move(polled->seen);
}

Phase phase_at(SteadyTime now, const JobTimes& times) {
    if (now >= times.day_past)
        return Phase::DayPast;
    if (now > times.deadline)
        return Phase::PastDeadline;
    return Phase::BeforeDeadline;
}

JobOutcome stopped() {
    return {Error("stopped"), JobEnd::Stopped};
}

// The job's outcome as its life's turn says.
JobOutcome outcome(Turn turn, Result<AnalysisBackendResponse> met) {
    switch (turn) {
        case Turn::Stored:
            return {std::move(met), JobEnd::Result};
        case Turn::Kept:
            return {std::move(met), JobEnd::Kept};
        case Turn::Ended:
            return {std::move(met), JobEnd::Ended};
        case Turn::TimedOut:
        case Turn::LookAgain:
            break;
    }
    return {Error(JOB_TIMED_OUT), JobEnd::Ended, true};
}

}  // namespace

JobTimes job_times(SteadyTime submitted, const Timings& timings) {
    return {submitted + timings.job_deadline, submitted + timings.job_unanswered_limit};
}

Result<std::string> submit_analysis(const ApiClient& client, AnalysisType type,
                                    const Json& request) {
    Json answer = TRY(request_json(client, Method::Post, submission_target(type), &request,
                                   client.timings().submit_limit));
    auto job_id = string_member(answer, "job_id");
    if (!job_id)
        return Error("missing job_id in response");
    return std::move(*job_id);
}

JobOutcome await_job(const ApiClient& client, AnalysisType type, const std::string& job_id,
                     const std::optional<std::string>& version_hash, const JobTimes& times,
                     bool look_first) {
    // Ids the service sends go out byte for byte; anything else cannot leave its path segment.
    std::string target = "/v1/analysis/job/" + encode_path_segment(job_id);
    for (bool wait = !look_first;; wait = true) {
        Phase phase = phase_at(std::chrono::steady_clock::now(), times);
        if (wait && !sleep(client, client.timings().poll_interval))
            return stopped();
        auto met = look(client, type, target, version_hash, phase);
        if (!met)
            return stopped();
        Turn turn = life(met->answer, phase);
        if (turn != Turn::LookAgain)
            return outcome(turn, std::move(met->result));
    }
}

Result<AnalysisBackendResponse> await_analysis(const ApiClient& client, AnalysisType type,
                                               const Json& request,
                                               const std::optional<std::string>& version_hash) {
    std::string job_id = TRY(submit_analysis(client, type, request));
    JobTimes times = job_times(std::chrono::steady_clock::now(), client.timings());
    return await_job(client, type, job_id, version_hash, times).result;
}

}  // namespace quorvel::cloud
