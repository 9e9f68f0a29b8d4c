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

#include "cloud/analysis_type.hpp"
#include "fakes/analysis_generator.hpp"
#include "fakes/name_verdicts.hpp"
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

// The credit packages of the checkout and what each adds.
int64_t pack_credits(std::string_view package) {
    if (package == "pack_1")
        return 1;
    if (package == "pack_3")
        return 3;
    if (package == "pack_5")
        return 5;
    return 0;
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

FakeReply stall_body(int status) {
    FakeReply answer = cut_body(status);
    answer.kind = FakeReply::Kind::StallBody;
    return answer;
}

FakeReply slow_body(FakeReply answer, int pieces, std::chrono::milliseconds pace) {
    answer.kind = FakeReply::Kind::SlowBody;
    answer.pace = pace;
    answer.pieces = std::max(1, pieces);
    return answer;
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
    // Each release() ends the hangs of that moment; destruction ends all.
    unsigned releases = 0;
    bool stopping = false;

    void wait_for_release() {
        std::unique_lock lock(mutex);
        unsigned seen = releases;
        released_signal.wait(lock, [&] { return releases != seen || stopping; });
    }
    std::vector<std::pair<std::string, std::deque<FakeReply>>> queued;
    std::vector<std::pair<std::string, FakeReply>> standing;
    std::vector<RecordedRequest> recorded;
    std::function<FakeReply(const RecordedRequest&)> service;
    // The healthy service's account: its balance, the checkouts not yet approved (session ->
    // credits), each job's finished result, and the results by version hash and type.
    int64_t balance = 100;
    std::map<std::string, int64_t> checkouts;
    int checkout_count = 0;
    std::map<std::string, Json> jobs;
    std::map<std::string, Json> results;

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
            return json_reply(200, {{"credit_balance", balance}});
        if (key == "POST /v1/credits/checkout")
            return checkout(request.json());
        if (key == "GET /checkout/approve")
            return approve(query_value(request.target, "session"));
        if (key == "POST /v1/feedback")
            return reply(204, "");
        if (key == "POST /v1/names/verify")
            return json_reply(200, name_verdicts(request.json()));
        if (key == "POST /v1/analysis")
            return submit(request);
        if (key.starts_with("GET /v1/analysis/job/")) {
            auto job = jobs.find(request.path.substr(std::string_view("/v1/analysis/job/").size()));
            if (job == jobs.end())
                return json_reply(404, {{"error", "job not found"}});
            return json_reply(200, {{"status", "complete"}, {"result", job->second}});
        }
        if (key == "GET /v1/analysis/result") {
            auto stored = results.find(query_value(request.target, "version_hash") + " " +
                                       query_value(request.target, "type"));
            if (stored == results.end())
                return json_reply(404, {{"error", "result not found"}});
            return json_reply(200, {{"result", stored->second}});
        }
        return json_reply(404, {{"error", "not found"}});
    }

    FakeReply checkout(const Json& sent) {
        std::string package =
            sent.is_object() && sent.contains("package_id") && sent["package_id"].is_string()
                ? sent["package_id"].get<std::string>()
                : std::string();
        int64_t credits = pack_credits(package);
        if (credits == 0)
            return json_reply(400, {{"error", "unknown package"}});
        std::string session = "cs-" + std::to_string(++checkout_count);
        checkouts[session] = credits;
        return json_reply(200,
                          {{"approval_url", base_url() + "/checkout/approve?session=" + session}});
    }

    // The payment page approves at once: its package's credits land, once per checkout.
    FakeReply approve(const std::string& session) {
        auto pending = checkouts.find(session);
        if (pending == checkouts.end())
            return redirect("quorvel://payment-cancel");
        balance += pending->second;
        checkouts.erase(pending);
        return redirect("quorvel://payment-success");
    }

    // A job costs its type's credits when it is accepted; the result is ready at once. A version
    // the account has had analysed with that type costs nothing again, as a re-imported
    // manuscript's run does at the service.
    FakeReply submit(const RecordedRequest& request) {
        std::string asked = query_value(request.target, "type");
        auto type =
            cloud::normalise_analysis_type(asked.empty() ? std::nullopt : std::optional(asked));
        std::string name(cloud::analysis_type_name(type));
        Json sent = request.json();
        Json hash =
            sent.is_object() ? sent.value("/manuscript/version_hash"_json_pointer, Json()) : Json();
        std::string version = hash.is_string() ? hash.get<std::string>() + " " + name : "";
        if (version.empty() || !results.contains(version)) {
            int64_t cost = cloud::analysis_cost(type);
            if (balance < cost)
                return json_reply(402, {{"error", "insufficient_credits"},
                                        {"credit_balance", balance},
                                        {"cost", cost}});
            balance -= cost;
        }
        Json result = generate_analysis(sent, name);
        std::string job = "fake-job-" + std::to_string(jobs.size() + 1);
        jobs[job] = result;
        if (!version.empty())
            results[version] = result;
        return json_reply(200, {{"job_id", job}});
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
        std::function<FakeReply(const RecordedRequest&)> own;
        {
            std::lock_guard lock(mutex);
            recorded.push_back(record);
            auto found = scripted(record.method + " " + record.path);
            if (found)
                answer = std::move(*found);
            else if (service)
                own = service;
            else if (mode == Mode::Defaults)
                answer = healthy_service(record);
            else
                answer = json_reply(501, {{"error", "not scripted"}});
        }
        if (own)
            answer = own(record);

        switch (answer.kind) {
            case FakeReply::Kind::Hang:
                wait_for_release();
                [[fallthrough]];
            case FakeReply::Kind::Close:
                drop_connection(request.local_port, request.remote_port);
                response.status = 500;
                return;
            case FakeReply::Kind::StallBody: {
                std::string part = answer.body;
                response.status = answer.status;
                response.set_content_provider(
                    part.size() + 100, answer.content_type,
                    [this, part](size_t, size_t, httplib::DataSink& sink) {
                        sink.write(part.data(), part.size());
                        wait_for_release();
                        return false;
                    });
                return;
            }
            case FakeReply::Kind::SlowBody: {
                std::string body = answer.body;
                std::size_t piece = body.size() / static_cast<std::size_t>(answer.pieces) + 1;
                response.status = answer.status;
                response.set_content_provider(body.size(), answer.content_type,
                                              [body, piece, pace = answer.pace](
                                                  size_t offset, size_t, httplib::DataSink& sink) {
                                                  std::this_thread::sleep_for(pace);
                                                  sink.write(body.data() + offset,
                                                             std::min(piece, body.size() - offset));
                                                  return true;
                                              });
                return;
            }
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
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->released_signal.notify_all();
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

void FakeCloud::serve(std::function<FakeReply(const RecordedRequest&)> service) {
    std::lock_guard lock(m_state->mutex);
    m_state->service = std::move(service);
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
        ++m_state->releases;
    }
    m_state->released_signal.notify_all();
}

Json FakeCloud::sample_result(std::string_view type) {
    return sample_analysis_result(type);
}

}  // namespace quorvel::testing
