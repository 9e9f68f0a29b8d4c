#include "cloud/analysis_job.hpp"

#include <chrono>
#include <thread>

#include "util/http.hpp"

namespace quorvel::cloud {
namespace {

using Clock = std::chrono::steady_clock;

Result<std::string> submit(const ApiClient& client, AnalysisType type, const Json& request) {
    Json answer = TRY(request_json(client, Method::Post, submission_target(type), &request,
                                   client.timings().submit_limit));
    auto job_id = string_member(answer, "job_id");
    if (!job_id)
        return Error("missing job_id in response");
    return std::move(*job_id);
}

// The member `result` of a decoded answer, read as the analysis result.
Result<AnalysisBackendResponse> read_result_member(const Json& answer, const char* missing) {
    if (answer.is_object()) {
        auto result = answer.find("result");
        if (result != answer.end())
            return read_analysis_result(*result);
    }
    return Error(missing);
}

Result<AnalysisBackendResponse> fetch_by_version(const ApiClient& client, AnalysisType type,
                                                 const std::optional<std::string>& version_hash) {
    if (!version_hash)
        return Error("analysis job not found and no version hash to recover from");
    // The import writes the hash as 64 hexadecimal digits, which need no escaping.
    std::string target = "/v1/analysis/result?version_hash=" + *version_hash +
                         "&type=" + std::string(analysis_type_name(type));
    auto reply = client.send(Method::Get, target, nullptr, client.timings().poll_limit);
    if (reply.is_error())
        return Error("fallback result fetch failed: " + reply.error());
    long status = reply.value().response.status;
    if (is_success(reply.value())) {
        Json answer = TRY(decode_json_body(reply.value()));
        return read_result_member(answer, "missing result in fallback response");
    }
    if (status == 404)
        return Error("analysis result expired; please run again");
    return Error("fallback result fetch error " + std::to_string(status));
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

}  // namespace

Result<AnalysisBackendResponse> await_analysis(const ApiClient& client, AnalysisType type,
                                               const Json& request,
                                               const std::optional<std::string>& version_hash) {
    std::string job_id = TRY(submit(client, type, request));
    Clock::time_point deadline = Clock::now() + client.timings().job_deadline;
    // Ids the service sends go out byte for byte; anything else cannot leave its path segment.
    std::string target = "/v1/analysis/job/" + encode_path_segment(job_id);

    for (;;) {
        if (Clock::now() > deadline)
            return Error("analysis timed out after 10 minutes");
        std::this_thread::sleep_for(client.timings().poll_interval);

        HttpReply reply = TRY(poll_once(client, target));
        long status = reply.response.status;
        if (status == 404)
            return fetch_by_version(client, type, version_hash);
        if (status == 503)
            return Error("analysis failed: " + body_text(reply));
        if (!is_success(reply))
            return Error("poll error " + std::to_string(status) + ": " + body_text(reply));

        Json answer = TRY(decode_json_body(reply));
        auto state = string_member(answer, "status");
        if (state == "pending")
            continue;
        if (state == "complete")
            return read_result_member(answer, "missing result in complete response");
        return Error("unexpected poll response: " + compact_json_text(answer));
    }
}

}  // namespace quorvel::cloud
