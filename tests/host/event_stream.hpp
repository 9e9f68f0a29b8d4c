// Server-sent events for every connected page: each stream has its own queue of data lines.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "util/json.hpp"

namespace quorvel::host {

class EventStreams {
public:
    struct Stream {
        std::deque<std::string> pending;
    };

    // At most this many at once: each holds one of the server's workers while it is open.
    static constexpr std::size_t MAX_STREAMS = 8;

    // A new stream, or none when MAX_STREAMS are open.
    std::shared_ptr<Stream> open();
    void close(const std::shared_ptr<Stream>& stream);
    // {"event": name, "payload": value} to every open stream.
    void broadcast(const std::string& event, const Json& payload);
    // The next message for the stream, or none after a quiet wait (a keep-alive is due).
    std::optional<std::string> next(const std::shared_ptr<Stream>& stream);

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::set<std::shared_ptr<Stream>> m_streams;
};

}  // namespace quorvel::host
