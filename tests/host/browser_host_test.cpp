// Starts the real browser host and talks to it as the end-to-end tests do.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <thread>

#include "shell/asset_server.hpp"
#include "shell/web_assets.hpp"
#include "support/temp_dir.hpp"
#include "util/json.hpp"

namespace quorvel::host {
namespace {

// As the page's encodeURIComponent does it.
std::string encode_uri_component(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || std::string_view("-_.!~*'()").find(c) != std::string_view::npos) {
            out.push_back(static_cast<char>(c));
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

class BrowserHost {
public:
    explicit BrowserHost(const std::filesystem::path& data_home, bool fake_services = false) {
        int out[2];
        if (pipe(out) != 0)
            throw std::runtime_error("pipe");
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            setenv("XDG_DATA_HOME", data_home.c_str(), 1);
            execl(QUORVEL_BROWSER_HOST, QUORVEL_BROWSER_HOST,
                  fake_services ? "--fake-services" : static_cast<char*>(nullptr),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        m_stdout = fdopen(out[0], "r");
        char line[512] = {};
        if (!m_stdout || !fgets(line, sizeof line, m_stdout))
            throw std::runtime_error("the host ended before it was ready");
        ready_line = line;
        int port = 0;
        char token_text[128] = {};
        if (std::sscanf(line, "ready http://127.0.0.1:%d/ token=%127s", &port, token_text) != 2)
            throw std::runtime_error("unexpected ready line: " + ready_line);
        this->port = port;
        token = token_text;
    }

    ~BrowserHost() {
        if (m_pid > 0 && !m_stopped) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_stdout)
            fclose(m_stdout);
    }

    // Stops it as the test runner does and gives the exit status.
    int stop() {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_stopped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    httplib::Result ipc(const std::string& encoded_name, const Json& args, bool with_token = true) {
        httplib::Client client("127.0.0.1", port);
        httplib::Headers headers;
        if (with_token)
            headers.emplace("X-Quorvel-Token", token);
        return client.Post(("/ipc/" + encoded_name).c_str(), headers, args.dump(),
                           "application/json");
    }

    std::string ready_line;
    int port = 0;
    std::string token;

private:
    pid_t m_pid = -1;
    FILE* m_stdout = nullptr;
    bool m_stopped = false;
};

TEST(BrowserHost, ServesThePageAndAnswersCalls) {
    testing::TempDir dir;
    BrowserHost host(dir.path());
    EXPECT_EQ(host.token.size(), 32u);
    httplib::Client client("127.0.0.1", host.port);

    auto page = client.Get(("/?token=" + host.token).c_str());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html");
    auto index = shell::serve_asset(embedded_asset_table(), "/index.html");
    ASSERT_TRUE(!index.is_error() && index.value());
    EXPECT_EQ(page->body, index.value()->body);
    EXPECT_EQ(client.Get("/assets/nothing-here.js")->status, 404);

    struct Case {
        const char* name;
        bool with_token;
        int status;
        Json body;
    } cases[] = {
        {"no_such_command", true, 400, "Command no_such_command not found"},
        {"no_such_command", false, 401, "missing or wrong token"},
        {"plugin%3Afs%7Cread", true, 400, "Command plugin:fs|read not allowed by ACL"},
        {"plugin%3Adialog%7Copen", true, 200, nullptr},  // no answer queued: cancelled
        {"plugin%3Aopener%7Copen_url", true, 400,
         "invalid args `url` for command `open_url`: "
         "expected a URL"},
    };
    for (const auto& c : cases) {
        auto res = host.ipc(c.name, Json::object(), c.with_token);
        ASSERT_TRUE(res) << c.name;
        EXPECT_EQ(res->status, c.status) << c.name;
        EXPECT_EQ(Json::parse(res->body), c.body) << c.name;
    }
    EXPECT_EQ(host.stop(), 0);
}

// Only this host's own page gets through: another site's page, a name rebound to loopback, a call
// far larger than any real one are refused before they reach the commands.
TEST(BrowserHost, RefusesOtherSitesAndOversizedCalls) {
    testing::TempDir dir;
    BrowserHost host(dir.path());
    httplib::Client client("127.0.0.1", host.port);
    std::string own = "127.0.0.1:" + std::to_string(host.port);
    struct Case {
        httplib::Headers headers;
        int status;
    } cases[] = {
        {{}, 200},
        {{{"Origin", "http://" + own}}, 200},
        {{{"Host", "localhost:" + std::to_string(host.port)}}, 403},
        {{{"Host", "evil.example"}}, 403},
        {{{"Origin", "http://evil.example"}}, 403},
        {{{"Origin", "null"}}, 403},
    };
    for (auto& c : cases) {
        c.headers.emplace("X-Quorvel-Token", host.token);
        auto res = client.Post("/ipc/get_auth_state", c.headers, "{}", "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status) << (c.headers.size() > 1 ? c.headers.begin()->second : "");
    }
    auto oversized = client.Post("/ipc/update_manuscript", {{"X-Quorvel-Token", host.token}},
                                 std::string((16u << 20) + 1, ' '), "application/json");
    ASSERT_TRUE(oversized);
    EXPECT_EQ(oversized->status, 413);
    EXPECT_EQ(host.stop(), 0);
}

TEST(BrowserHost, ScriptedDialogsMakeTheSavedPathWritable) {
    testing::TempDir dir;
    BrowserHost host(dir.path());
    httplib::Client client("127.0.0.1", host.port);
    httplib::Headers auth{{"X-Quorvel-Token", host.token}};
    std::string report = (dir.path() / "my report.pdf").string();

    ASSERT_EQ(client.Post("/test/dialog", auth, Json(report).dump(), "application/json")->status,
              200);
    EXPECT_EQ(client.Post("/test/dialog", Json(report).dump(), "application/json")->status, 401);
    auto saved = host.ipc("plugin%3Adialog%7Csave", {{"options", Json::object()}});
    ASSERT_TRUE(saved);
    EXPECT_EQ(Json::parse(saved->body), report);

    httplib::Headers write = auth;
    write.emplace("path", encode_uri_component(report));
    auto written = client.Post("/ipc/plugin%3Afs%7Cwrite_file", write, std::string("%PDF\0\1", 6),
                               "application/octet-stream");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->status, 200) << written->body;
    std::ifstream in(report, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("%PDF\0\1", 6));

    ASSERT_EQ(host.ipc("plugin%3Aopener%7Copen_url", {{"url", "https://pay.example/s/1"}})->status,
              200);
    auto opened = client.Get(("/test/opened?token=" + host.token).c_str());
    ASSERT_TRUE(opened);
    EXPECT_EQ(Json::parse(opened->body), Json::array({"https://pay.example/s/1"}));
}

// Reads the event stream until its first event, which it gives as the data line's text.
class FirstEvent {
public:
    explicit FirstEvent(const BrowserHost& host) {
        m_reader = std::thread([this, port = host.port, token = host.token] {
            httplib::Client client("127.0.0.1", port);
            std::string buffer;
            bool done = false;
            client.Get(("/events?token=" + token).c_str(), [&](const char* data, size_t size) {
                buffer.append(data, size);
                std::size_t at = buffer.find("data: ");
                std::size_t end = buffer.find("\n\n", at == std::string::npos ? 0 : at);
                if (at != std::string::npos && end != std::string::npos && !done) {
                    m_event.set_value(buffer.substr(at + 6, end - at - 6));
                    done = true;
                    return false;
                }
                return true;
            });
            if (!done)
                m_event.set_value("stream ended");
        });
        m_future = m_event.get_future();
    }
    ~FirstEvent() { m_reader.join(); }

    // The stream may connect after the first emission: cause the event until it has been seen.
    Json wait(const std::function<void()>& cause) {
        for (int i = 0; i < 50 && m_future.wait_for(std::chrono::milliseconds(100)) !=
                                      std::future_status::ready;
             ++i)
            cause();
        if (m_future.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
            return "no event";
        return Json::parse(m_future.get());
    }

private:
    std::promise<std::string> m_event;
    std::future<std::string> m_future;
    std::thread m_reader;
};

TEST(BrowserHost, StreamsEventsThePageListensTo) {
    testing::TempDir dir;
    BrowserHost host(dir.path());
    FirstEvent event(host);
    auto id = host.ipc("plugin%3Aevent%7Clisten",
                       {{"event", "test-event"}, {"target", {{"kind", "Any"}}}, {"handler", 1}});
    ASSERT_TRUE(id);
    ASSERT_EQ(id->status, 200);
    EXPECT_EQ(event.wait([&] {
        host.ipc("plugin%3Aevent%7Cemit", {{"event", "test-event"}, {"payload", {{"n", 1}}}});
    }),
              (Json{{"event", "test-event"}, {"payload", {{"n", 1}}}}));
}

TEST(BrowserHost, DeepLinksTakeTheRoadOfALaterStart) {
    testing::TempDir dir;
    BrowserHost host(dir.path());
    httplib::Client client("127.0.0.1", host.port);
    httplib::Headers auth{{"X-Quorvel-Token", host.token}};
    Json links = Json::array({"https://example.com/", "quorvel://payment-cancel?x=1"});

    EXPECT_EQ(client.Post("/test/deep-link", links.dump(), "application/json")->status, 401);
    EXPECT_EQ(client.Post("/test/deep-link", auth, "[1]", "application/json")->status, 400);
    ASSERT_EQ(host.ipc("plugin%3Aevent%7Clisten",
                       {{"event", "payment-cancel"}, {"target", {{"kind", "Any"}}}, {"handler", 1}})
                  ->status,
              200);
    FirstEvent event(host);
    EXPECT_EQ(
        event.wait([&] { client.Post("/test/deep-link", auth, links.dump(), "application/json"); }),
        (Json{{"event", "payment-cancel"}, {"payload", nullptr}}));
}

TEST(BrowserHost, FakeServicesAnswerLikeAHealthyCloud) {
    testing::TempDir dir;
    BrowserHost host(dir.path(), true);
    auto balance = host.ipc("get_credit_balance", {{"accessToken", nullptr}, {"email", nullptr}});
    ASSERT_TRUE(balance);
    EXPECT_EQ(balance->status, 200) << balance->body;
    EXPECT_EQ(Json::parse(balance->body), 100);
}

TEST(BrowserHost, TestsScriptTheFakeCloudAndReadWhatItGot) {
    testing::TempDir dir;
    BrowserHost host(dir.path(), true);
    httplib::Client client("127.0.0.1", host.port);
    httplib::Headers auth{{"X-Quorvel-Token", host.token}};
    Json limit = {
        {"endpoint", "POST /v1/feedback"}, {"status", 429}, {"body", {{"error", "slow"}}}};

    EXPECT_EQ(client.Post("/test/cloud", limit.dump(), "application/json")->status, 401);
    EXPECT_EQ(client.Post("/test/cloud", auth, "{\"endpoint\": 1}", "application/json")->status,
              400);
    ASSERT_EQ(client.Post("/test/cloud", auth, limit.dump(), "application/json")->status, 200);
    Json feedback = {{"body", "Hello"}, {"accessToken", nullptr}};
    auto refused = host.ipc("submit_feedback", feedback);
    EXPECT_EQ(Json::parse(refused->body), "rate_limited");
    EXPECT_EQ(host.ipc("submit_feedback", feedback)->status, 200);

    auto got = client.Get("/test/cloud?endpoint=POST%20%2Fv1%2Ffeedback", auth);
    ASSERT_TRUE(got);
    Json requests = Json::parse(got->body);
    ASSERT_EQ(requests.size(), 2u) << got->body;
    EXPECT_EQ(requests[1]["target"], "/v1/feedback");
    EXPECT_EQ(requests[1]["body"]["body"], "Hello");
}

TEST(BrowserHost, CloudHooksNeedTheFakes) {
    testing::TempDir dir;
    BrowserHost host(dir.path());
    httplib::Client client("127.0.0.1", host.port);
    httplib::Headers auth{{"X-Quorvel-Token", host.token}};
    EXPECT_EQ(client.Get("/test/cloud?endpoint=GET%20%2Fv1%2Fusers%2Fme", auth)->status, 404);
}

}  // namespace
}  // namespace quorvel::host
