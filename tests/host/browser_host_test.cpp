// Starts the real browser host and talks to it as the end-to-end tests do.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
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
    // Escapes byte by byte, so a UTF-8 character of two bytes becomes two escapes. For example,
    // "/my report" turns into "%2Fmy%20report". The loop variable is unsigned because isalnum must
    // not get a negative value, and because a byte above 127 has to print as exactly two hex
    // digits.
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || std::string_view("-_.!~*'()").find(c) != std::string_view::npos) {
            out.push_back(static_cast<char>(c));
        } else {
            // Room for the percent sign, two hex digits and the terminating zero. A byte is at
            // most 255, so the output is never cut short.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

// Owns one host process and the read end of its standard output. The constructor returns once the
// ready line has been parsed, so port and token are valid for every test that holds an object. The
// process is ended either by stop(), which checks for an orderly exit, or by the destructor.
class BrowserHost {
public:
    explicit BrowserHost(const std::filesystem::path& data_home, bool fake_services = false) {
        // A refused request's body is never read: the host closes the connection while the
        // client may still be sending, which must not end the test.
        signal(SIGPIPE, SIG_IGN);
        int out[2];
        if (pipe(out) != 0)
            throw std::runtime_error("pipe");
        // Both processes go on from here. The child either becomes the host through execl or
        // leaves by _exit, which skips the exit handlers and stdio buffers it copied from the test
        // program.
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            // Set in the child, so the test program's own environment stays unchanged and each
            // host keeps its data under the directory its test passed in.
            setenv("XDG_DATA_HOME", data_home.c_str(), 1);
            // Without fake services the first null pointer already ends the argument list and the
            // second is ignored.
            execl(QUORVEL_BROWSER_HOST, QUORVEL_BROWSER_HOST,
                  fake_services ? "--fake-services" : static_cast<char*>(nullptr),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        // The parent must drop its copy of the write end. Otherwise a host that died before
        // printing would leave the pipe open, and fgets below would block instead of seeing end of
        // file.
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

    // Covers tests that leave early through a failed ASSERT or never call stop(). SIGKILL cannot
    // be held up by the host, and waitpid then collects the process so that no zombie stays
    // behind.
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
        // Waits without a time limit for the host to end after SIGTERM. A host killed by the
        // signal, rather than exiting by itself, gives -1, so comparing the result with 0 tells
        // the two apart.
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        // The process id is released once waitpid has returned and may be reused, so the
        // destructor must not signal it again.
        m_stopped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The name goes into the path as it stands, so callers escape it themselves:
    // "plugin%3Afs%7Cread" stands for plugin:fs|read. Each call uses a new client. The result is
    // empty when no reply came, which is why callers check it before reading status or body.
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
    // Kept open for the object's whole life, so that later output of the host does not hit a pipe
    // without a reader.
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
    // The expected page comes from the asset table linked into the test, which shows that "/" is
    // answered with the content of /index.html.
    auto index = shell::serve_asset(embedded_asset_table(), "/index.html");
    ASSERT_TRUE(!index.is_error() && index.value());
    EXPECT_EQ(page->body, index.value()->body);
    EXPECT_EQ(client.Get("/assets/nothing-here.js")->status, 404);

    // The first two rows send the same unknown command with and without the token. The second
    // expects 401 instead of 400, so the token is judged before the name is looked up.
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

// Only this host's own page gets through: another site's page or a name rebound to loopback is
// refused before it reaches the commands.
TEST(BrowserHost, RefusesOtherSites) {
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
        // Every row carries a valid token, so a 403 can come from the Host or Origin header alone.
        // The loop variable is a non-const reference because the header is added to the row
        // itself.
        c.headers.emplace("X-Quorvel-Token", host.token);
        auto res = client.Post("/ipc/get_auth_state", c.headers, "{}", "application/json");
        ASSERT_TRUE(res);
        // The headers are sorted by name, and Host and Origin both come before X-Quorvel-Token, so
        // the first entry is the one the row is about. A row with just the token has no label.
        EXPECT_EQ(res->status, c.status) << (c.headers.size() > 1 ? c.headers.begin()->second : "");
    }
    EXPECT_EQ(host.stop(), 0);
}

// What came back on a connection that sent `request` and then nothing more.
struct RawReply {
    int status = 0;  // 0: no reply within 30 s
    std::string body;
};

// Works on a bare socket because the tests need requests whose declared length does not match what
// is sent. A failed connection, a timeout, a reset or an unreadable status line all end in status
// 0, which matches no expected status.
RawReply send_raw(int port, const std::string& request) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The limit applies to each recv call, so it restarts whenever some data arrives.
    timeval limit{30, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    RawReply reply;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return reply;
    }
    // One send may take just a part of the request, so the loop goes on from the offset reached.
    // An error ends the loop but not the function, since a host that refuses early may have
    // replied already.
    for (std::size_t sent = 0; sent < request.size();) {
        ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
    }
    std::string received;
    char buffer[4096];
    ssize_t n = 0;
    // After the loop n is 0 if the host closed the connection, and negative after a timeout or an
    // error. The check below depends on that difference.
    while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0)
        received.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    // Only a reply the host ended itself counts: it closed the connection, never waited on.
    if (n != 0 || std::sscanf(received.c_str(), "HTTP/1.1 %d", &reply.status) != 1)
        return RawReply{};
    // The four characters skipped are the blank line that ends the headers.
    std::size_t body = received.find("\r\n\r\n");
    reply.body = body == std::string::npos ? "" : received.substr(body + 4);
    return reply;
}

// A body is refused by the headers that come before it: the token, then its declared length
// against its call's cap. Nothing of a refused body is waited for or read, so a client cannot make
// the host hold it; a chunked body is cut off at the cap as it is read.
TEST(BrowserHost, RefusesBodiesBeforeReadingThem) {
    testing::TempDir dir;
    BrowserHost host(dir.path());
    const std::string write_file = "/ipc/plugin%3Afs%7Cwrite_file";
    const std::string small_cap = "malformed call: larger than 16 MiB";
    // Exactly the cap in chunks, then one byte more whose chunk is never finished.
    std::string chunked;
    // Sixteen chunks of 1 MiB make 16777216 bytes. The chunk size is written in hex, where 100000
    // is 1048576.
    for (std::size_t sent = 0; sent < (16u << 20); sent += 1u << 20)
        chunked += "100000\r\n" + std::string(1u << 20, ' ') + "\r\n";
    chunked += "1\r\n ";
    // The declared lengths sit one byte above a cap: 16777217 is 16 MiB plus one, and 268435457 is
    // 256 MiB plus one. Rows that leave out the last field send no body at all, so a host that
    // waited for one would run into the timeout and show up as status 0.
    struct Case {
        const char* what;
        std::string target;
        bool with_token;
        // Must end with its own line break, because the request adds the blank line straight after
        // it.
        std::string body_headers;
        int status;
        Json reply;
        std::string body = "";
    } cases[] = {
        {"a call over its cap", "/ipc/get_auth_state", true, "Content-Length: 16777217\r\n", 413,
         small_cap},
        {"a report over its cap", write_file, true, "Content-Length: 268435457\r\n", 413,
         "malformed call: larger than 256 MiB"},
        {"a hook over the call cap", "/test/dialog", true, "Content-Length: 16777217\r\n", 413,
         small_cap},
        {"a length no body could have", "/ipc/get_auth_state", true,
         "Content-Length: 99999999999999999999999\r\n", 413, small_cap},
        {"a call without the token", "/ipc/get_auth_state", false, "Content-Length: 200000000\r\n",
         401, "missing or wrong token"},
        {"a report without the token", write_file, false, "Content-Length: 200000000\r\n", 401,
         "missing or wrong token"},
        {"a path of no route", "/nowhere", false, "Content-Length: 200000000\r\n", 401,
         "missing or wrong token"},
        {"a chunked call past its cap", "/ipc/get_auth_state", true,
         "Transfer-Encoding: chunked\r\n", 413, small_cap, chunked},
    };
    for (const auto& c : cases) {
        std::string request =
            "POST " + c.target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(host.port) +
            "\r\n" + (c.with_token ? "X-Quorvel-Token: " + host.token + "\r\n" : "") +
            "Content-Type: application/json\r\n" + c.body_headers + "\r\n" + c.body;
        RawReply reply = send_raw(host.port, request);
        EXPECT_EQ(reply.status, c.status) << c.what;
        // A body that is not JSON becomes null here, so the row fails its comparison and the
        // remaining rows still run.
        EXPECT_EQ(parse_json(reply.body).value_or(Json()), c.reply) << c.what;
    }
    // The host still answers.
    auto state = host.ipc("get_auth_state", Json::object());
    ASSERT_TRUE(state);
    EXPECT_EQ(state->status, 200);
    EXPECT_EQ(host.stop(), 0);
}

TEST(BrowserHost, ScriptedDialogsMakeTheSavedPathWritable) {
    testing::TempDir dir;
    BrowserHost host(dir.path());
    httplib::Client client("127.0.0.1", host.port);
    httplib::Headers auth{{"X-Quorvel-Token", host.token}};
    // The space in the file name makes the test depend on the path being escaped in the header and
    // decoded again by the host.
    std::string report = (dir.path() / "my report.pdf").string();

    // The answer has to be queued before the save call, which then returns this path instead of
    // asking anyone.
    ASSERT_EQ(client.Post("/test/dialog", auth, Json(report).dump(), "application/json")->status,
              200);
    EXPECT_EQ(client.Post("/test/dialog", Json(report).dump(), "application/json")->status, 401);
    auto saved = host.ipc("plugin%3Adialog%7Csave", {{"options", Json::object()}});
    ASSERT_TRUE(saved);
    EXPECT_EQ(Json::parse(saved->body), report);

    httplib::Headers write = auth;
    write.emplace("path", encode_uri_component(report));
    // The length 6 is given explicitly because the data contains a zero byte, at which a plain C
    // string would end. Reading the file back in binary mode compares all six bytes.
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
                // Data arrives in pieces of any size, so an event may be split between calls and
                // is searched for in everything received so far.
                buffer.append(data, size);
                std::size_t at = buffer.find("data: ");
                // The search for the closing blank line starts at the data line, so an earlier
                // blank line is not taken for its end. With "data: [1]" at position 0 the blank
                // line is at 9, and the text taken is 3 characters from position 6.
                std::size_t end = buffer.find("\n\n", at == std::string::npos ? 0 : at);
                if (at != std::string::npos && end != std::string::npos && !done) {
                    m_event.set_value(buffer.substr(at + 6, end - at - 6));
                    // Returning false ends the request. The flag also keeps the promise from being
                    // set twice, which would throw, both here and after the request has returned.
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
    // The thread sets m_event through this object, so it has to finish before the members are
    // destroyed.
    ~FirstEvent() { m_reader.join(); }

    // The stream may connect after the first emission: cause the event until it has been seen.
    Json wait(const std::function<void()>& cause) {
        // Waits 100 ms before each cause, for at most 50 rounds, then up to 5 s more. Causing the
        // event repeatedly does no harm, as the reader keeps just the first one. Call this once
        // per object, because get() uses up the future.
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
    // The expected event belongs to the second link. The https link must not produce an event
    // ahead of it, and the query x=1 does not appear in the payload, which is null.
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
    // The same call now succeeds, so the scripted 429 was used up by the first request.
    EXPECT_EQ(host.ipc("submit_feedback", feedback)->status, 200);

    auto got = client.Get("/test/cloud?endpoint=POST%20%2Fv1%2Ffeedback", auth);
    ASSERT_TRUE(got);
    Json requests = Json::parse(got->body);
    // The refused request is recorded as well, so index 1 is the one that was accepted.
    ASSERT_EQ(requests.size(), 2u) << got->body;
    EXPECT_EQ(requests[1]["target"], "/v1/feedback");
    // The outer "body" is the recorded request's JSON, the inner one the feedback text within it.
    EXPECT_EQ(requests[1]["body"]["body"], "Hello");
}

TEST(BrowserHost, CloudHooksNeedTheFakes) {
    testing::TempDir dir;
    BrowserHost host(dir.path());
    httplib::Client client("127.0.0.1", host.port);
    httplib::Headers auth{{"X-Quorvel-Token", host.token}};
    // The token is valid here, so the 404 shows that the route does not answer on a host started
    // without fake services.
    EXPECT_EQ(client.Get("/test/cloud?endpoint=GET%20%2Fv1%2Fusers%2Fme", auth)->status, 404);
}

}  // namespace
}  // namespace quorvel::host
