// The one-shot loopback listener that receives the browser's redirect after a sign-in.
//
// It binds 127.0.0.1, accepts one connection, reads that connection's request head, answers a
// fixed page whatever was asked, closes the connection and the listening socket, and hands the
// request path back. The page is answered before the code is exchanged, so the browser shows it
// even when the exchange fails afterwards. A connection that sends nothing holds the port only for
// the read limit; a peer that has gone away cannot kill the process (no SIGPIPE).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "auth/oauth_client.hpp"
#include "util/file_descriptor.hpp"
#include "util/result.hpp"

namespace quorvel::auth {

inline constexpr std::string_view SIGN_IN_COMPLETE_PAGE =
    "<html><head><meta charset='utf-8'><style>body{font-family:sans-serif;text-align:center;"
    "padding:80px;color:#333}p{color:#888;font-size:14px}</style><script>setTimeout(()=>window."
    "close(),2500)</script></head><body><h2>Sign-in complete</h2><p>Returning to "
    "Quorvel&hellip;</p></body></html>";

inline constexpr std::size_t MAX_REQUEST_HEAD = 8192;
inline constexpr std::chrono::milliseconds REQUEST_HEAD_TIMEOUT{10000};

// The request target of a request head: its second white-space-separated word, or "/".
std::string request_path(std::string_view head);

class CallbackListener {
public:
    // Port 0 takes any free port. Fails with "Failed to start auth listener on :{port} — {}".
    static Result<CallbackListener> bind(std::uint16_t port);

    CallbackListener(CallbackListener&& other) noexcept = default;
    CallbackListener& operator=(CallbackListener&&) = delete;
    CallbackListener(const CallbackListener&) = delete;

    std::uint16_t port() const { return m_port; }

    // Waits without limit for one connection, answers it and frees the port; gives the request
    // path. What arrived when the head limit or time limit is reached counts as the request.
    Result<std::string> serve_one(std::chrono::milliseconds read_limit = REQUEST_HEAD_TIMEOUT);

private:
    CallbackListener(FileDescriptor socket, std::uint16_t port)
        : m_socket(std::move(socket)), m_port(port) {}

    FileDescriptor m_socket;
    std::uint16_t m_port;
};

}  // namespace quorvel::auth
