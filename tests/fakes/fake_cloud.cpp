#include "fakes/fake_cloud.hpp"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "fakes/sample_results.hpp"

namespace quorvel::testing {
namespace {

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool matches(std::string_view endpoint, std::string_view method_and_path) {
    if (endpoint.ends_with('*'))
        return method_and_path.starts_with(endpoint.substr(0, endpoint.size() - 1));
    return endpoint == method_and_path;
}

// The value of `name` in the query of a request target ("/v1/analysis?type=deep"), as sent.
std::string query_value(std::string_view target, std::string_view name) {
    auto query = target.find('?');
    if (query == std::string_view::npos)
        return {};
    std::string_view rest = target.substr(query + 1);
    while (!rest.empty()) {
        std::string_view pair = rest.substr(0, rest.find('&'));
        if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=')
            return std::string(pair.substr(name.size() + 1));
        rest.remove_prefix(std::min(rest.size(), pair.size() + 1));
    }
    return {};
}

int port_of(const sockaddr_storage& address) {
    if (address.ss_family != AF_INET)
        return -1;
    return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

// httplib keeps the socket to itself; find it by its two ports and shut it, so the client sees
// the connection end without an answer.
void drop_connection(int local_port, int remote_port) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_storage local{}, remote{};
        socklen_t local_size = sizeof local, remote_size = sizeof remote;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_size) != 0 ||
            getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &remote_size) != 0)
            continue;
        if (port_of(local) == local_port && port_of(remote) == remote_port) {
            shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

}  // namespace

FakeReply reply(int status, std::string body, std::string content_type) {
    return {FakeReply::Kind::Answer, status, std::move(body), std::move(content_type), {}};
}

FakeReply json_reply(int status, const Json& body) {
    return reply(status, body.dump());
}

FakeReply close_connection() {
    return {FakeReply::Kind::Close, 0, {}, {}, {}};
}

FakeReply hang() {
    return {FakeReply::Kind::Hang, 0, {}, {}, {}};
}

FakeReply cut_body(int status) {
    return {FakeReply::Kind::CutBody, status, "{\"partial\":", "application/json", {}};
}

FakeReply redirect(std::string location) {
    FakeReply answer = reply(302, "");
    answer.location = std::move(location);
    return answer;
}

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (equal_ignoring_case(key, name))
            return value;
    }
    return std::nullopt;
}

Json RecordedRequest::json() const {
    Json parsed = Json::parse(body, nullptr, false);
    return parsed.is_discarded() ? Json() : parsed;
}

struct FakeCloud::State {
    Mode mode;
    httplib::Server server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable released_signal;
    bool released = false;
    std::vector<std::pair<std::string, std::deque<FakeReply>>> queued;
    std::vector<std::pair<std::string, FakeReply>> standing;
    std::vector<RecordedRequest> recorded;
    std::map<std::string, std::string> job_types;  // job id -> the type it was submitted with

    std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port); }

    std::optional<FakeReply> scripted(const std::string& key) {
        for (auto& [endpoint, replies] : queued) {
            if (matches(endpoint, key) && !replies.empty()) {
                FakeReply next = std::move(replies.front());
                replies.pop_front();
                return next;
            }
        }
        for (const auto& [endpoint, reply] : standing) {
            if (matches(endpoint, key))
                return reply;
        }
        return std::nullopt;
    }

    FakeReply healthy_service(const RecordedRequest& request) {
        std::string key = request.method + " " + request.path;
        if (key == "GET /v1/users/me")
            return json_reply(200, {{"credit_balance", 100}});
        if (key == "POST /v1/credits/checkout")
            return json_reply(200, {{"approval_url", base_url() + "/checkout/approve"}});
        if (key == "GET /checkout/approve")
            return redirect("quorvel://payment-success");
        if (key == "POST /v1/feedback")
            return reply(204, "");
        if (key == "POST /v1/names/verify") {
            Json results = Json::object();
            Json sent = request.json();
            if (sent.is_object() && sent["candidates"].is_array()) {
                for (const auto& candidate : sent["candidates"]) {
                    if (candidate.is_object() && candidate["name"].is_string())
                        results[candidate["name"].get<std::string>()] = true;
                }
            }
            return json_reply(200, {{"results", results}});
        }
        if (key == "POST /v1/analysis") {
            std::string job = "fake-job-" + std::to_string(job_types.size() + 1);
            job_types[job] = query_value(request.target, "type");
            return json_reply(200, {{"job_id", job}});
        }
        if (key.starts_with("GET /v1/analysis/job/")) {
            // A job this fake did not hand out (its submission was scripted) completes as standard.
            auto job =
                job_types.find(request.path.substr(std::string_view("/v1/analysis/job/").size()));
            std::string type = job == job_types.end() ? "standard" : job->second;
            return json_reply(200, {{"status", "complete"}, {"result", sample_result(type)}});
        }
        if (key == "GET /v1/analysis/result")
            return json_reply(200,
                              {{"result", sample_result(query_value(request.target, "type"))}});
        return json_reply(404, {{"error", "not found"}});
    }

    void handle(const httplib::Request& request, httplib::Response& response) {
        RecordedRequest record;
        record.method = request.method;
        record.target = request.target;
        record.path = request.target.substr(0, request.target.find('?'));
        for (const auto& [name, value] : request.headers)
            record.headers.emplace_back(name, value);
        record.body = request.body;

        FakeReply answer;
        {
            std::lock_guard lock(mutex);
            recorded.push_back(record);
            auto found = scripted(record.method + " " + record.path);
            if (found)
                answer = std::move(*found);
            else if (mode == Mode::Defaults)
                answer = healthy_service(record);
            else
                answer = json_reply(501, {{"error", "not scripted"}});
        }

        switch (answer.kind) {
            case FakeReply::Kind::Hang: {
                std::unique_lock lock(mutex);
                released_signal.wait(lock, [this] { return released; });
            }
                [[fallthrough]];
            case FakeReply::Kind::Close:
                drop_connection(request.local_port, request.remote_port);
                response.status = 500;
                return;
            case FakeReply::Kind::CutBody: {
                std::string part = answer.body;
                response.status = answer.status;
                response.set_content_provider(part.size() + 100, answer.content_type,
                                              [part](size_t, size_t, httplib::DataSink& sink) {
                                                  sink.write(part.data(), part.size());
                                                  return false;
                                              });
                return;
            }
            case FakeReply::Kind::Answer:
                response.status = answer.status;
                if (!answer.location.empty())
                    response.set_header("Location", answer.location);
                if (!answer.body.empty() || answer.status != 204)
                    response.set_content(answer.body, answer.content_type);
                return;
        }
    }
};

FakeCloud::FakeCloud(Mode mode) : m_state(std::make_unique<State>()) {
    m_state->mode = mode;
    auto handler = [state = m_state.get()](const httplib::Request& request,
                                           httplib::Response& response) {
        state->handle(request, response);
    };
    m_state->server.Get(".*", handler);
    m_state->server.Post(".*", handler);
    m_state->server.set_keep_alive_max_count(1);
    m_state->port = m_state->server.bind_to_any_port("127.0.0.1");
    if (m_state->port <= 0)
        throw std::runtime_error("fake cloud: cannot bind a loopback port");
    m_state->thread = std::thread([state = m_state.get()] { state->server.listen_after_bind(); });
    // stop() does nothing to a server that is not listening yet, so wait for it.
    while (!m_state->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeCloud::~FakeCloud() {
    release();
    m_state->server.stop();
    if (m_state->thread.joinable())
        m_state->thread.join();
}

std::string FakeCloud::base_url() const {
    return m_state->base_url();
}

void FakeCloud::queue(const std::string& endpoint, FakeReply reply) {
    std::lock_guard lock(m_state->mutex);
    for (auto& [name, replies] : m_state->queued) {
        if (name == endpoint) {
            replies.push_back(std::move(reply));
            return;
        }
    }
    m_state->queued.emplace_back(endpoint, std::deque<FakeReply>{std::move(reply)});
}

void FakeCloud::always(const std::string& endpoint, FakeReply reply) {
    std::lock_guard lock(m_state->mutex);
    for (auto& [name, standing] : m_state->standing) {
        if (name == endpoint) {
            standing = std::move(reply);
            return;
        }
    }
    m_state->standing.emplace_back(endpoint, std::move(reply));
}

std::vector<RecordedRequest> FakeCloud::requests() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->recorded;
}

std::vector<RecordedRequest> FakeCloud::requests(std::string_view endpoint) const {
    std::lock_guard lock(m_state->mutex);
    std::vector<RecordedRequest> found;
    for (const auto& request : m_state->recorded) {
        if (matches(endpoint, request.method + " " + request.path))
            found.push_back(request);
    }
    return found;
}

void FakeCloud::release() {
    {
        std::lock_guard lock(m_state->mutex);
        m_state->released = true;
    }
    m_state->released_signal.notify_all();
}

Json FakeCloud::sample_result(std::string_view type) {
    return sample_analysis_result(type);
}

}  // namespace quorvel::testing
