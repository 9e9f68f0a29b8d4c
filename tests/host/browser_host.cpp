// The browser host: the app's page, commands and plugins over HTTP on 127.0.0.1, for end-to-end
// tests in a real browser. Never shipped.
//
//     quorvel-browser-host [--port N] [--fake-services] [--loopback-port N]
//
// --loopback-port moves the sign-in's loopback listener off the program's own port, so that
// test runs side by side on one machine each have their own.
// Prints "ready http://127.0.0.1:PORT/ token=SECRET" once it serves, then serves until SIGTERM or
// SIGINT. Every request but the page's files needs the per-run token, as the header
// X-Quorvel-Token or the query parameter token:
//   POST /ipc/<URL-encoded command>   JSON argument object in, 200 + JSON value or 400 + failure
//                                     (plugin:fs|write_file: raw body, header "path" URI-encoded)
//   GET  /events                      server-sent events {"event": name, "payload": value}
//   POST /test/dialog                 queues the next dialog answer: a path, a list of paths, null
//                                     (cancel) or true/false (confirm); with none queued a dialog
//                                     answers null, a confirmation false
//   GET  /test/opened                 the URLs the opener was asked to open, in order
//   POST /test/deep-link              a URL or a list of URLs (JSON), handed to the running
//                                     application as a later start of the program hands them
//   POST /test/cloud                  with --fake-services: queues the fake cloud API's next
//                                     reply to an endpoint, {"endpoint": "POST /v1/feedback",
//                                     "status": 429, "body": JSON value}
//   GET  /test/cloud?endpoint=E       with --fake-services: the requests the fake cloud API got
//                                     for endpoint E, in order, as [{"target", "body"}]
// Synchronous commands run one at a time on the main thread; HTTP threads queue and wait.
// Requests whose Host is not 127.0.0.1:PORT or whose Origin is another site are refused (403);
// a call's body is capped as the desktop's is (413); both, and the token (401), are looked at
// before the body is read. At most 8 event streams are open at once.
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fakes/fake_cloud.hpp"
#include "host/event_stream.hpp"
#include "host/fake_services.hpp"
#include "host/main_queue.hpp"
#include "shell/asset_server.hpp"
#include "shell/bridge_protocol.hpp"
#include "shell/credentials.hpp"
#include "shell/runtime.hpp"
#include "shell/startup.hpp"
#include "shell/tasks.hpp"
#include "shell/web_assets.hpp"
#include "text/percent_decode.hpp"
#include "util/base64.hpp"
#include "util/http.hpp"
#include "util/random.hpp"

namespace quorvel::host {
namespace {

using shell::Answer;
using shell::DialogDone;

// Dialog answers scripted by the test through POST /test/dialog.
class ScriptedDialogs final : public shell::DialogPort {
public:
    void push(Json answer) {
        std::lock_guard lock(m_mutex);
        m_answers.push_back(std::move(answer));
    }
    void open(const Json&, DialogDone done) override { done(next(nullptr)); }
    void save(const Json&, DialogDone done) override { done(next(nullptr)); }
    void message(const Json&, DialogDone done) override { done(Json(nullptr)); }
    void confirm(const Json&, DialogDone done) override { done(next(false)); }

private:
    Json next(Json fallback) {
        std::lock_guard lock(m_mutex);
        if (m_answers.empty())
            return fallback;
        Json answer = std::move(m_answers.front());
        m_answers.pop_front();
        return answer;
    }
    std::mutex m_mutex;
    std::deque<Json> m_answers;
};

class BrowserShell final : public Shell {
public:
    explicit BrowserShell(MainQueue& main) : m_main(main) {}

    void emit(const std::string& event, const Json& payload) override {
        m_main.post([this, event, payload] { runtime->emit(event, payload); });
    }
    void focus_main_window() override {}
    Result<void> open_url(const std::string& url) override {
        {
            std::lock_guard lock(m_mutex);
            m_opened.push_back(url);
        }
        if (!follow_prefix.empty() && url.starts_with(follow_prefix))
            spawn([url] { follow(url); });
        return {};
    }
    void spawn(std::function<void()> task) override { shell::spawn_detached(std::move(task)); }
    Json opened() {
        std::lock_guard lock(m_mutex);
        return Json(m_opened);
    }

    shell::Runtime* runtime = nullptr;
    std::string follow_prefix;  // with the fakes: the provider's pages are followed

private:
    MainQueue& m_main;
    std::mutex m_mutex;
    std::vector<std::string> m_opened;
};

// The body of POST /test/deep-link: one URL text or a list of them.
std::optional<std::vector<std::string>> deep_link_urls(const std::string& body) {
    Json value = parse_json(body).value_or(Json());
    if (value.is_string())
        return std::vector<std::string>{value.get<std::string>()};
    if (!value.is_array())
        return std::nullopt;
    std::vector<std::string> urls;
    for (const Json& url : value) {
        if (!url.is_string())
            return std::nullopt;
        urls.push_back(url.get<std::string>());
    }
    return urls;
}

bool same_secret(const std::string& given, const std::string& token) {
    if (given.size() != token.size())
        return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < token.size(); ++i)
        difference |= static_cast<unsigned char>(given[i] ^ token[i]);
    return difference == 0;
}

struct Options {
    int port = 0;
    bool fake_services = false;
    std::optional<std::uint16_t> loopback_port;
};

const char* const USAGE =
    "usage: quorvel-browser-host [--port N] [--fake-services] [--loopback-port N]\n";

Options parse_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            options.port = std::atoi(argv[++i]);
        } else if (arg == "--fake-services") {
            options.fake_services = true;
        } else if (arg == "--loopback-port" && i + 1 < argc) {
            int port = std::atoi(argv[++i]);
            if (port <= 0 || port > 65535) {
                std::fprintf(stderr, "%s", USAGE);
                std::exit(2);
            }
            options.loopback_port = static_cast<std::uint16_t>(port);
        } else {
            std::fprintf(stderr, "%s", USAGE);
            std::exit(2);
        }
    }
    return options;
}

// With the charset named, cpp-httplib leaves the reply uncompressed: on loopback, compressing a
// reply of megabytes (brotli, for a browser) took far longer than sending it.
void json_reply(httplib::Response& res, int status, const Json& value) {
    res.status = status;
    res.set_content(shell::to_wire(value), "application/json; charset=utf-8");
}

// The command of a POST /ipc/<URL-encoded name>, if the path is one.
std::optional<std::string> call_name(const std::string& path) {
    constexpr std::string_view IPC = "/ipc/";
    if (!path.starts_with(IPC) || path.size() == IPC.size())
        return std::nullopt;
    auto name = text::percent_decode(std::string_view(path).substr(IPC.size()));
    return name.is_error() ? std::nullopt : std::optional<std::string>(name.release_value());
}

// A request's body is capped as the desktop caps a message: a report's bytes generously, the
// arguments of any other call or hook far lower.
std::size_t body_cap(const httplib::Request& req) {
    return call_name(req.path) == shell::WRITE_FILE_KEY ? shell::MAX_FILE_CALL_BYTES
                                                        : shell::MAX_CALL_BYTES;
}

// A POST body read up to its cap, however it is sent (a declared length over the cap was refused
// before); none when it goes past the cap or breaks off, with the refusal set.
std::optional<std::string> read_body(const httplib::Request& req, httplib::Response& res,
                                     const httplib::ContentReader& reader) {
    std::size_t cap = body_cap(req);
    std::string body;
    bool over = false;
    bool read = reader([&](const char* data, std::size_t size) {
        over = size > cap - body.size();
        if (!over)
            body.append(data, size);
        return !over;
    });
    if (read)
        return body;
    if (over)
        json_reply(res, 413, shell::oversized_call_text(cap));
    else
        json_reply(res, 400, "the request's body broke off");
    return std::nullopt;
}

// The page's own files are served to anyone on loopback; everything else needs the run's token.
bool serves_a_page_file(const httplib::Request& req) {
    return (req.method == "GET" || req.method == "HEAD") && req.path != "/events" &&
           !req.path.starts_with("/test/");
}

}  // namespace

int run_browser_host(int argc, char** argv) {
    Options options = parse_options(argc, argv);

    // Signals are taken by one thread with sigwait, so no other thread is interrupted.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGTERM);
    sigaddset(&stop_signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    shell::keep_large_buffers();
    auto context = shell::create_host_context(embedded_asset_table());
    if (context.is_error())
        shell::fail_startup(context.error());

    std::optional<FakeServices> fakes;
    if (options.fake_services) {
        auto started = start_fake_services();
        if (started.is_error()) {
            // Roads that never reach the services still run.
            std::fprintf(stderr, "--fake-services: %s; serving without them\n",
                         started.error().c_str());
        } else {
            fakes = started.release_value();
            setenv("QUORVEL_AUTH_BASE_URL", fakes->auth_base_url.c_str(), 1);
            setenv("QUORVEL_API_BASE_URL", fakes->api_base_url.c_str(), 1);
        }
    }

    MainQueue main;
    EventStreams streams;
    ScriptedDialogs dialogs;
    BrowserShell host_shell(main);
    if (fakes)
        host_shell.follow_prefix = fakes->auth_base_url + "/";
    shell::Runtime runtime(context.release_value(), host_shell, dialogs,
                           [&streams](const std::string& event, const Json& payload) {
                               streams.broadcast(event, payload);
                           });
    host_shell.runtime = &runtime;
    if (auto setup = runtime.setup(shell::make_credential_store()); setup.is_error())
        shell::fail_startup(shell::setup_failure_message(setup.error()));
    // Set before the first call is served; the commands read it at each sign-in.
    if (options.loopback_port)
        runtime.core()->settings.redirect_port = *options.loopback_port;

    auto secret = secure_random_bytes(24);
    if (secret.is_error())
        shell::fail_startup("cannot make the run's token: " + secret.error());
    const std::string token = base64url_encode(secret.value());

    httplib::Server server;
    server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    server.set_payload_max_length(shell::MAX_FILE_CALL_BYTES);
    // One request a connection: a refused body stays unread, and what follows it on the
    // connection must never be read as a request.
    server.set_keep_alive_max_count(1);
    int port = options.port;
    auto authorised = [&token](const httplib::Request& req) {
        std::string given = req.has_header("X-Quorvel-Token")
                                ? req.get_header_value("X-Quorvel-Token")
                                : req.get_param_value("token");
        return same_secret(given, token);
    };
    // Only this host's own page: another site's page, or a name rebound to loopback, is refused.
    // All of it is decided from the headers, before a byte of the body is read.
    server.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
        std::string own = "127.0.0.1:" + std::to_string(port);
        if (req.get_header_value("Host") != own)
            json_reply(res, 403, "wrong Host");
        else if (req.has_header("Origin") && req.get_header_value("Origin") != "http://" + own)
            json_reply(res, 403, "cross-origin request refused");
        else if (serves_a_page_file(req))
            return httplib::Server::HandlerResponse::Unhandled;
        else if (!authorised(req))
            json_reply(res, 401, "missing or wrong token");
        else if (req.get_header_value<std::uint64_t>("Content-Length") > body_cap(req))
            json_reply(res, 413, shell::oversized_call_text(body_cap(req)));
        else
            return httplib::Server::HandlerResponse::Unhandled;
        return httplib::Server::HandlerResponse::Handled;
    });

    // Each POST reads its body through read_body, within the cap.
    auto post = [&server](const char* pattern, auto handler) {
        server.Post(pattern, [handler](const httplib::Request& req, httplib::Response& res,
                                       const httplib::ContentReader& reader) {
            if (std::optional<std::string> body = read_body(req, res, reader))
                handler(req, res, std::move(*body));
        });
    };

    post(R"(/ipc/(.+))",
         [&](const httplib::Request& req, httplib::Response& res, std::string body) {
             auto name = text::percent_decode(req.matches[1].str());
             if (name.is_error())
                 return json_reply(res, 400, name.error());
             shell::PageCall call;
             call.cmd = name.release_value();
             if (call.cmd == shell::WRITE_FILE_KEY) {
                 auto path = text::percent_decode(req.get_header_value("path"));
                 if (path.is_error())
                     return json_reply(res, 400, path.error());
                 call.args = Json{{"path", path.release_value()}};
                 call.bytes = std::move(body);
             } else if (!body.empty()) {
                 std::optional<Json> args = parse_json(body);
                 if (!args || !args->is_object())
                     return json_reply(res, 400, "malformed call: arguments are not an object");
                 call.args = std::move(*args);
             }
             auto answer = std::make_shared<std::promise<Answer>>();
             auto answered = std::make_shared<std::atomic<bool>>(false);
             main.post([&runtime, call = std::move(call), answer, answered]() mutable {
                 runtime.call(std::move(call), shell::CallSource::app_page(),
                              [answer, answered](Answer a) {
                                  if (!answered->exchange(true))
                                      answer->set_value(std::move(a));
                              });
             });
             Answer result = answer->get_future().get();
             res.status = result.ok ? 200 : 400;
             // As set_content, without copying a list's megabytes once more.
             res.body = shell::answer_wire(std::move(result));
             res.set_header("Content-Type", "application/json; charset=utf-8");
         });

    server.Get("/events", [&](const httplib::Request&, httplib::Response& res) {
        auto stream = streams.open();
        if (!stream)
            return json_reply(res, 503, "too many event streams");
        res.set_header("Cache-Control", "no-store");
        res.set_chunked_content_provider(
            "text/event-stream",
            [&streams, stream](std::size_t, httplib::DataSink& sink) {
                std::optional<std::string> line = streams.next(stream);
                std::string out = line ? *line : std::string(": keep-alive\n\n");
                return sink.write(out.data(), out.size());
            },
            [&streams, stream](bool) { streams.close(stream); });
    });

    post("/test/dialog", [&](const httplib::Request&, httplib::Response& res, std::string body) {
        std::optional<Json> answer = parse_json(body);
        if (!answer)
            return json_reply(res, 400, "the dialog answer is not JSON");
        dialogs.push(std::move(*answer));
        json_reply(res, 200, nullptr);
    });

    server.Get("/test/opened", [&](const httplib::Request&, httplib::Response& res) {
        json_reply(res, 200, host_shell.opened());
    });

    post("/test/deep-link", [&](const httplib::Request&, httplib::Response& res, std::string body) {
        auto urls = deep_link_urls(body);
        if (!urls)
            return json_reply(res, 400, "a deep link is a URL text or a list of them");
        main.post([&runtime, urls = std::move(*urls)] { runtime.receive_urls(urls); });
        json_reply(res, 200, nullptr);
    });

    // The fake cloud API for a hook that scripts or reads it; null once the call is refused.
    auto cloud_for = [&](httplib::Response& res) -> testing::FakeCloud* {
        if (fakes)
            return fakes->cloud;
        json_reply(res, 404, "the fake services are not running");
        return nullptr;
    };

    post("/test/cloud", [&](const httplib::Request&, httplib::Response& res, std::string body) {
        testing::FakeCloud* cloud = cloud_for(res);
        if (!cloud)
            return;
        Json script = parse_json(body).value_or(Json());
        if (!script.is_object() || !script["endpoint"].is_string() ||
            !script["status"].is_number_integer())
            return json_reply(res, 400, "expected {\"endpoint\", \"status\", \"body\"}");
        cloud->queue(script["endpoint"].get<std::string>(),
                     testing::json_reply(script["status"].get<int>(), script["body"]));
        json_reply(res, 200, nullptr);
    });

    server.Get("/test/cloud", [&](const httplib::Request& req, httplib::Response& res) {
        testing::FakeCloud* cloud = cloud_for(res);
        if (!cloud)
            return;
        Json requests = Json::array();
        for (const auto& request : cloud->requests(req.get_param_value("endpoint")))
            requests.push_back({{"target", request.target}, {"body", request.json()}});
        json_reply(res, 200, requests);
    });

    const config::EmbeddedAssetTable& assets = runtime.context().assets();
    server.Get(R"(/.*)", [&assets](const httplib::Request& req, httplib::Response& res) {
        auto served = shell::serve_asset(assets, req.path);
        if (served.is_error()) {
            res.status = 500;
            return res.set_content(served.error(), "text/plain");
        }
        if (!served.value()) {
            res.status = 404;
            return res.set_content("not found", "text/plain");
        }
        res.set_header("Cache-Control", "no-store");
        // Sent as a sized stream, which cpp-httplib never compresses: as a body, every script was
        // compressed again with brotli for each request (seconds for the report worker's), a
        // wait the desktop window, which hands the bytes to WebKit, never has.
        auto body = std::make_shared<std::string>(std::move(served.value()->body));
        res.set_content_provider(
            body->size(), served.value()->mime_type,
            [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                return sink.write(body->data() + offset, length);
            });
    });

    bool bound = port > 0 ? server.bind_to_port("127.0.0.1", port)
                          : (port = server.bind_to_any_port("127.0.0.1")) > 0;
    if (!bound)
        shell::fail_startup("cannot listen on 127.0.0.1:" + std::to_string(options.port));
    std::thread([&server] { server.listen_after_bind(); }).detach();

    std::printf("ready http://127.0.0.1:%d/ token=%s\n", port, token.c_str());
    std::fflush(stdout);

    std::thread([&] {
        int received = 0;
        sigwait(&stop_signals, &received);
        main.quit();
    }).detach();
    main.run();
    // Detached tasks and open streams may still use the states: leave without destroying them.
    std::fflush(nullptr);
    _exit(0);
}

}  // namespace quorvel::host

int main(int argc, char** argv) {
    return quorvel::host::run_browser_host(argc, argv);
}
