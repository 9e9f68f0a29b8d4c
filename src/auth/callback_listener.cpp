/*
 * Serves a single HTTP exchange on the loopback address and returns the request target. bind()
 * opens the listening socket and records its real port; serve_one() then accepts a connection,
 * reads the head, writes the fixed page and parses the target out of the head. serve_one() closes
 * the listening socket on success and on failure alike, so a listener is good for one call.
 */
#include "auth/callback_listener.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "text/utf8.hpp"
#include "text/white_space.hpp"
#include "util/os_error.hpp"

namespace quorvel::auth {
namespace {

// Content-Length counts bytes, which is what size() gives, so the browser knows where the page
// ends.
std::string answer_bytes() {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
           std::to_string(SIGN_IN_COMPLETE_PAGE.size()) + "\r\nConnection: close\r\n\r\n" +
           std::string(SIGN_IN_COMPLETE_PAGE);
}

// Bare line feeds are accepted as well as CRLF. The caller passes everything read so far, so a
// blank line split between two reads is still found.
bool head_complete(std::string_view bytes) {
    return bytes.find("\r\n\r\n") != std::string_view::npos ||
           bytes.find("\n\n") != std::string_view::npos;
}

// Reads until the blank line that ends the head, the size limit, the peer's end or the deadline.
Result<std::string> read_head(int fd, std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + limit;
    std::string head;
    char buffer[MAX_REQUEST_HEAD];
    while (head.size() < MAX_REQUEST_HEAD && !head_complete(head)) {
        // The remaining time is worked out afresh on each pass, so a peer that trickles single
        // bytes cannot stretch the limit: with 10000 ms allowed and 4000 ms gone, poll() waits at
        // most 6000 ms. Less than one millisecond left rounds down to 0 and ends the loop.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            break;
        pollfd poll_fd{fd, POLLIN, 0};
        int ready = ::poll(&poll_fd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Error(os_error_text(errno));
        if (ready == 0)
            break;
        // Asking only for the room that is left keeps the head within the limit: with 8000 bytes
        // held, at most 192 more are read.
        ssize_t n = ::recv(fd, buffer, MAX_REQUEST_HEAD - head.size(), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Error(os_error_text(errno));
        if (n == 0)
            break;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    return head;
}

// send() may take only part of the bytes, so the loop drops what was sent and goes on with the
// rest.
void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL: a browser that closed its tab must not end the process with SIGPIPE.
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;  // the answer is a courtesy; the exchange goes on without it
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

std::string request_path(std::string_view head) {
    // The conversion comes first so that the decoder below walks converted text and not raw
    // network bytes.
    std::string text = text::to_utf8_lossy(head);
    std::string_view rest = text;
    int word = 0;
    while (!rest.empty()) {
        std::size_t length;
        std::size_t start = 0;
        while (start < rest.size() && text::is_white_space(text::decode_utf8(rest, start, length)))
            start += length;
        std::size_t end = start;
        while (end < rest.size() && !text::is_white_space(text::decode_utf8(rest, end, length)))
            end += length;
        if (start == end)
            break;
        // For "GET /callback?code=a HTTP/1.1" the first pass counts "GET" and drops it; the second
        // skips the space and returns "/callback?code=a". A head with fewer than two words leaves
        // the loop and gives "/".
        if (++word == 2)
            return std::string(rest.substr(start, end - start));
        rest.remove_prefix(end);
    }
    return "/";
}

Result<CallbackListener> CallbackListener::bind(std::uint16_t port) {
    auto failed = [port](int code) {
        return Error("Failed to start auth listener on :" + std::to_string(port) + " — " +
                     os_error_text(code));
    };
    FileDescriptor fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0)
        return failed(errno);
    // Lets a new sign-in bind while the last answered connection lingers in TIME_WAIT; a second
    // listener still cannot bind while one is listening.
    int on = 1;
    ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    // Only programs on this machine can reach a socket bound to the loopback address.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd.get(), 8) != 0)
        return failed(errno);
    // The port is read back from the socket because a request for port 0 lets the kernel choose
    // one.
    socklen_t size = sizeof address;
    if (::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return failed(errno);
    return CallbackListener(std::move(fd), ntohs(address.sin_port));
}

Result<std::string> CallbackListener::serve_one(std::chrono::milliseconds read_limit) {
    int accepted;
    do {
        // A signal, or a client that gave up before it was accepted, is no reason to end the
        // sign-in, so the wait starts again.
        accepted = ::accept4(m_socket.get(), nullptr, nullptr, SOCK_CLOEXEC);
    } while (accepted < 0 && (errno == EINTR || errno == ECONNABORTED));
    if (accepted < 0) {
        // Closing the socket may overwrite errno, so the code is saved first.
        int code = errno;
        m_socket.close();
        return Error("Failed to accept callback connection — " + os_error_text(code));
    }
    FileDescriptor connection(accepted);
    auto head = read_head(connection.get(), read_limit);
    // The page goes out whenever reading did not fail, even if the head is empty or cut short.
    if (!head.is_error()) {
        write_all(connection.get(), answer_bytes());
        ::shutdown(connection.get(), SHUT_WR);
    }
    // This comes before TRY can return early, so the port is freed after a failed read too.
    m_socket.close();
    return request_path(TRY(std::move(head)));
}

}  // namespace quorvel::auth
