#include "cloud/analysis_job.hpp"

#include <chrono>
#include <thread>

#include "util/http.hpp"

namespace quorvel::cloud {
namespace {

// The member `result` of a decoded answer, read as the analysis result.
Result<AnalysisBackendResponse> read_result_member(const Json& answer, const char* missing) {
    if (answer.is_object()) {
        auto result = answer.find("result");
        if (result != answer.end())
            return read_analysis_result(*result);
    }
    return Error(missing);
}

JobOutcome fetch_by_version(const ApiClient& client, AnalysisType type,
                            const std::optional<std::string>& version_hash) {
    if (!version_hash)
        return {Error("analysis job not found and no version hash to recover from")};
    // The import writes the hash as 64 hexadecimal digits, which need no escaping.
    std::string target = "/v1/analysis/result?version_hash=" + *version_hash +
                         "&type=" + std::string(analysis_type_name(type));
    auto reply = client.send(Method::Get, target, nullptr, client.timings().poll_limit);
    if (reply.is_error())
        return {Error("fallback result fetch failed: " + reply.error()), false};
    long status = reply.value().response.status;
    if (is_success(reply.value())) {
        auto answer = decode_json_body(reply.value());
        if (answer.is_error())
            return {answer.release_error()};
        return {read_result_member(answer.value(), "missing result in fallback response")};
    }
    if (status == 404)
        return {Error("analysis result expired; please run again")};
    return {Error("fallback result fetch error " + std::to_string(status)), false};
}

// One poll: up to three attempts when the request itself fails.
Result<HttpReply> poll_once(const ApiClient& client, const std::string& target) {
    for (int resends = 0;; ++resends) {
        auto reply = client.send(Method::Get, target, nullptr, client.timings().poll_limit);
        if (!reply.is_error())
            return reply;
        if (resends == 2)
            return Error("poll error after 3 attempts: " + reply.error());
        std::this_thread::sleep_for(client.timings().resend_delay);
    }
}

// One look at the job; nothing while it is pending.
std::optional<JobOutcome> look(const ApiClient& client, AnalysisType type,
                               const std::string& target,
                               const std::optional<std::string>& version_hash) {
    auto polled = poll_once(client, target);
    if (polled.is_error())
        return JobOutcome{polled.release_error(), false};
    const HttpReply& reply = polled.value();
    long status = reply.response.status;
    if (status == 404)
        return fetch_by_version(client, type, version_hash);
    if (status == 503)
        return JobOutcome{Error("analysis failed: " + body_text(reply))};
    if (!is_success(reply))
        return JobOutcome{Error("poll error " + std::to_string(status) + ": " + body_text(reply)),
                          false};

    auto answer = decode_json_body(reply);
    if (answer.is_error())
        return JobOutcome{answer.release_error()};
    auto state = string_member(answer.value(), "status");
    if (state == "pending")
        return std::nullopt;
    if (state == "complete")
        return JobOutcome{
            read_result_member(answer.value(), "missing result in complete response")};
    return JobOutcome{Error("unexpected poll response: " + compact_json_text(answer.value()))};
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
                     const std::optional<std::string>& version_hash, SystemTime deadline,
                     bool look_first) {
    // Ids the service sends go out byte for byte; anything else cannot leave its path segment.
    std::string target = "/v1/analysis/job/" + encode_path_segment(job_id);
    if (look_first) {
        if (auto outcome = look(client, type, target, version_hash))
            return std::move(*outcome);
    }
    for (;;) {
        if (std::chrono::system_clock::now() > deadline)
            return {Error("analysis timed out after 10 minutes")};
        std::this_thread::sleep_for(client.timings().poll_interval);
        if (auto outcome = look(client, type, target, version_hash))
            return std::move(*outcome);
    }
}

Result<AnalysisBackendResponse> await_analysis(const ApiClient& client, AnalysisType type,
                                               const Json& request,
                                               const std::optional<std::string>& version_hash) {
    std::string job_id = TRY(submit_analysis(client, type, request));
    SystemTime deadline = std::chrono::system_clock::now() + client.timings().job_deadline;
    return await_job(client, type, job_id, version_hash, deadline).result;
}

}  // namespace quorvel::cloud
