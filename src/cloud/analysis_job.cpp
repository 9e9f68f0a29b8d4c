#include "cloud/analysis_job.hpp"

#include <chrono>
#include <thread>

#include "util/http.hpp"

namespace quorvel::cloud {
namespace {

JobOutcome outcome(Error error, JobEnd end) {
    return {std::move(error), end};
}

// The result as read; one that does not read is no result, and the job may still deliver one.
JobOutcome delivered(Result<AnalysisBackendResponse> result) {
    JobEnd end = result.is_error() ? JobEnd::Kept : JobEnd::Result;
    return {std::move(result), end};
}

// The member `result` of a decoded answer, read as the analysis result.
JobOutcome read_result_member(const Json& answer, const char* missing) {
    if (answer.is_object()) {
        auto result = answer.find("result");
        if (result != answer.end())
            return delivered(read_analysis_result(*result));
    }
    return outcome(Error(missing), JobEnd::Kept);
}

bool is_gone(long status) {
    return status == 404 || status == 410;
}

bool sleep(const StopSignal* stop, milliseconds duration) {
    if (stop)
        return stop->sleep_for(duration);
    std::this_thread::sleep_for(duration);
    return true;
}

JobOutcome fetch_by_version(const ApiClient& client, AnalysisType type,
                            const std::optional<std::string>& version_hash) {
    if (!version_hash)
        return outcome(Error("analysis job not found and no version hash to recover from"),
                       JobEnd::Ended);
    // The import writes the hash as 64 hexadecimal digits, which need no escaping.
    std::string target = "/v1/analysis/result?version_hash=" + *version_hash +
                         "&type=" + std::string(analysis_type_name(type));
    const Timings& timings = client.timings();
    auto reply =
        client.send(Method::Get, target, nullptr, timings.poll_limit, timings.download_limit);
    if (reply.is_error())
        return outcome(Error("fallback result fetch failed: " + reply.error()), JobEnd::Kept);
    long status = reply.value().response.status;
    if (is_success(reply.value())) {
        // A body cut off or timed out, like one that does not decode, may come whole next time.
        auto answer = decode_json_body(reply.value());
        if (answer.is_error())
            return outcome(answer.release_error(), JobEnd::Kept);
        return read_result_member(answer.value(), "missing result in fallback response");
    }
    if (is_gone(status))
        return outcome(Error(JOB_EXPIRED), JobEnd::Ended);
    return outcome(Error("fallback result fetch error " + std::to_string(status)), JobEnd::Kept);
}

// One poll: up to three attempts when the request itself fails. None when stopped.
std::optional<Result<HttpReply>> poll_once(const ApiClient& client, const std::string& target,
                                           const StopSignal* stop) {
    const Timings& timings = client.timings();
    for (int resends = 0;; ++resends) {
        auto reply =
            client.send(Method::Get, target, nullptr, timings.poll_limit, timings.download_limit);
        if (!reply.is_error())
            return reply;
        if (resends == 2)
            return Result<HttpReply>(Error("poll error after 3 attempts: " + reply.error()));
        if (!sleep(stop, timings.resend_delay))
            return std::nullopt;
    }
}

// One look at the job: no outcome while it is pending.
struct Look {
    std::optional<JobOutcome> outcome;
    bool looked_up = false;  // the poll's 404 already asked for the result by version hash
};

Look look(const ApiClient& client, AnalysisType type, const std::string& target,
          const std::optional<std::string>& version_hash, const StopSignal* stop) {
    auto polled = poll_once(client, target, stop);
    if (!polled)
        return {outcome(Error("stopped"), JobEnd::Stopped)};
    if (polled->is_error())
        return {outcome(polled->release_error(), JobEnd::Kept)};
    const HttpReply& reply = polled->value();
    long status = reply.response.status;
    if (status == 404)
        return {fetch_by_version(client, type, version_hash), true};
    if (status == 410)
        return {outcome(Error(JOB_EXPIRED), JobEnd::Ended)};
    if (status == 503)
        return {outcome(Error("analysis failed: " + body_text(reply)), JobEnd::Ended)};
    if (!is_success(reply))
        return {outcome(Error("poll error " + std::to_string(status) + ": " + body_text(reply)),
                        JobEnd::Kept)};

    auto answer = decode_json_body(reply);
    if (answer.is_error())
        return {outcome(answer.release_error(), JobEnd::Kept)};
    auto state = string_member(answer.value(), "status");
    if (state == "pending")
        return {};
    if (state == "complete")
        return {read_result_member(answer.value(), "missing result in complete response")};
    // The service's own word that the job failed ends it; any other state may still change.
    return {outcome(Error("unexpected poll response: " + compact_json_text(answer.value())),
                    state == "failed" ? JobEnd::Ended : JobEnd::Kept)};
}

// The look after the deadline: a poll and, without a result, one lookup by version hash. Whatever
// else it meets, the job has then ended.
JobOutcome last_look(const ApiClient& client, AnalysisType type, const std::string& target,
                     const std::optional<std::string>& version_hash, const StopSignal* stop) {
    Look polled = look(client, type, target, version_hash, stop);
    JobOutcome result = outcome(Error(JOB_TIMED_OUT), JobEnd::Ended);
    if (polled.outcome && polled.outcome->end != JobEnd::Kept)
        result = std::move(*polled.outcome);
    else if (!polled.looked_up && version_hash) {
        JobOutcome found = fetch_by_version(client, type, version_hash);
        if (found.end == JobEnd::Result)
            result = std::move(found);
    }
    result.past_deadline = result.end == JobEnd::Ended;
    return result;
}

}  // namespace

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
                     const std::optional<std::string>& version_hash, SteadyTime deadline,
                     bool look_first, const StopSignal* stop) {
    // Ids the service sends go out byte for byte; anything else cannot leave its path segment.
    std::string target = "/v1/analysis/job/" + encode_path_segment(job_id);
    for (bool wait = !look_first;; wait = true) {
        bool late = std::chrono::steady_clock::now() > deadline;
        if (wait && !sleep(stop, client.timings().poll_interval))
            return outcome(Error("stopped"), JobEnd::Stopped);
        if (late)
            return last_look(client, type, target, version_hash, stop);
        Look next = look(client, type, target, version_hash, stop);
        if (next.outcome)
            return std::move(*next.outcome);
    }
}

Result<AnalysisBackendResponse> await_analysis(const ApiClient& client, AnalysisType type,
                                               const Json& request,
                                               const std::optional<std::string>& version_hash) {
    std::string job_id = TRY(submit_analysis(client, type, request));
    SteadyTime deadline = std::chrono::steady_clock::now() + client.timings().job_deadline;
    return await_job(client, type, job_id, version_hash, deadline).result;
}

}  // namespace quorvel::cloud
