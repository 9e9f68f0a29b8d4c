/*
 * Drives the callback listener over real loopback sockets: a background task serves one connection
 * while the test thread plays the browser with raw bytes. serve() binds before it starts that
 * task, so a test may connect as soon as it has the port. Where the answer matters, the test reads
 * it until the peer closes and then collects the future, which yields the request path or an
 * error. The last two tests need no client: one provokes a port conflict, the other feeds request
 * heads straight to request_path.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <thread>

#include "auth/callback_listener.hpp"

namespace quorvel::auth {
namespace {

using namespace std::chrono_literals;

// A plain TCP client for the listener's loopback port.
class Client {
public:
    explicit Client(std::uint16_t port) : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The outcome is kept, not asserted, because one test expects the connection to be
        // refused.
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Client() { close(); }
    bool connected() const { return m_connected; }
    void send(std::string_view bytes) {
        ASSERT_EQ(::write(m_fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // Returns only at end of stream or on a read error, so it relies on the listener closing its
    // side after the answer.
    std::string read_all() {
        std::string bytes;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(m_fd, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, static_cast<std::size_t>(n));
        return bytes;
    }
    void close() {
        if (m_fd >= 0)
            ::close(m_fd);
        // With -1 stored, a second close() does nothing. The destructor calls it again after an
        // explicit close.
        m_fd = -1;
    }

private:
    int m_fd;
    bool m_connected = false;
};

// Compared byte for byte. The written length 286 must equal the page's size, which the first test
// pins.
const std::string ANSWER =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 286\r\n"
    "Connection: close\r\n\r\n" +
    std::string(SIGN_IN_COMPLETE_PAGE);

// The port is usable at once, the path only when the task ends. A future from std::async waits in
// its destructor, so a test that stops early still blocks until serve_one returns.
struct Served {
    std::uint16_t port;
    std::future<Result<std::string>> path;
};

Served serve(std::chrono::milliseconds limit = REQUEST_HEAD_TIMEOUT) {
    // Port 0 lets the system pick a free one, so tests do not collide. The lambda shares
    // ownership, which keeps the listener alive after this function returns.
    auto listener = std::make_shared<CallbackListener>(MUST(CallbackListener::bind(0)));
    std::uint16_t port = listener->port();
    return {port, std::async(std::launch::async,
                             [listener, limit] { return listener->serve_one(limit); })};
}

TEST(CallbackListener, ThePageIsTheFixedOne) {
    EXPECT_EQ(SIGN_IN_COMPLETE_PAGE.size(), 286u);
}

TEST(CallbackListener, AnswersThePageAndGivesThePathThenFreesThePort) {
    Served served = serve();
    Client client(served.port);
    ASSERT_TRUE(client.connected());
    client.send("GET /callback?code=abc&state=xyz HTTP/1.1\r\nHost: localhost:9742\r\n\r\n");
    EXPECT_EQ(client.read_all(), ANSWER);
    EXPECT_EQ(MUST(served.path.get()), "/callback?code=abc&state=xyz");
    // Tried only after get(), when serve_one has returned; a listener still standing would accept
    // this connection.
    EXPECT_FALSE(Client(served.port).connected());
}

TEST(CallbackListener, ReadsAHeadThatArrivesInPieces) {
    Served served = serve();
    Client client(served.port);
    client.send("GET /call");
    // The pauses let the pieces arrive in separate reads. The empty line that ends the head comes
    // only with the third piece.
    std::this_thread::sleep_for(50ms);
    client.send("back?code=1&state=2 HTTP/1.1\r\n");
    std::this_thread::sleep_for(50ms);
    client.send("Host: x\r\n\r\n");
    EXPECT_EQ(client.read_all(), ANSWER);
    EXPECT_EQ(MUST(served.path.get()), "/callback?code=1&state=2");
}

TEST(CallbackListener, AConnectionClosedWithoutARequestGivesTheRoot) {
    Served served = serve();
    Client(served.port).close();
    EXPECT_EQ(MUST(served.path.get()), "/");
}

TEST(CallbackListener, AStalledHeadCountsAsReceivedAtTheTimeLimit) {
    Served served = serve(200ms);
    Client client(served.port);
    // The head breaks off inside the Host line and the client stays open, so only the 200 ms limit
    // ends the wait. The request line is already whole, which is enough for the path.
    client.send("GET /callback?code=a&state=b HTTP/1.1\r\nHost: loc");
    EXPECT_EQ(client.read_all(), ANSWER);
    EXPECT_EQ(MUST(served.path.get()), "/callback?code=a&state=b");
}

TEST(CallbackListener, ALongHeadIsReadUpToItsLimit) {
    Served served = serve();
    Client client(served.port);
    client.send("GET /cb?code=1&state=2 HTTP/1.1\r\nX-Padding: " + std::string(20000, 'a') +
                "\r\n\r\n");
    // The answer is not compared here: closing a socket with unread bytes can reset the connection
    // and lose it.
    EXPECT_EQ(MUST(served.path.get()), "/cb?code=1&state=2");
}

TEST(CallbackListener, ASecondListenerCannotBindTheSamePort) {
    auto first = MUST(CallbackListener::bind(0));
    auto second = CallbackListener::bind(first.port());
    ASSERT_TRUE(second.is_error());
    EXPECT_EQ(second.error(), "Failed to start auth listener on :" + std::to_string(first.port()) +
                                  " — Address already in use");
}

TEST(CallbackListener, RequestPathIsTheSecondWord) {
    // Words are split at whitespace, including \v and U+3000 (E3 80 80). Invalid UTF-8 turns into
    // U+FFFD (EF BF BD): the lone FF gives one, and so does the cut-off pair E2 80. Without a
    // second word the path is "/".
    struct Case {
        const char* head;
        const char* path;
    } cases[] = {
        {"GET /a?b=c HTTP/1.1\r\n", "/a?b=c"},
        {"  \t GET\r\n\v/x  HTTP/1.1", "/x"},
        {"GET\xE3\x80\x80/ideographic-space HTTP/1.1", "/ideographic-space"},
        {"GET /caf\xC3\xA9\xFF HTTP/1.1", "/caf\xC3\xA9\xEF\xBF\xBD"},
        {"GET /a\xE2\x80/b HTTP/1.1", "/a\xEF\xBF\xBD/b"},
        {"GET", "/"},
        {"", "/"},
        {" \r\n ", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(request_path(c.head), c.path) << c.head;
}

}  // namespace
}  // namespace quorvel::auth
