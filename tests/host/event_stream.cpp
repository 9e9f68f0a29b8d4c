/*
 * Fans each event out to the connected pages: a broadcast is serialised once, then appended to
 * every registered stream's queue, and each reader drains its own queue in order. One mutex guards
 * the set and all the queues. Once closed, a stream gets no further lines, though its queue lives
 * while a caller holds the pointer.
 */
#include "host/event_stream.hpp"

#include <chrono>

#include "shell/bridge_protocol.hpp"

namespace quorvel::host {

std::shared_ptr<EventStreams::Stream> EventStreams::open() {
    auto stream = std::make_shared<Stream>();
    std::lock_guard lock(m_mutex);
    if (m_streams.size() >= MAX_STREAMS)
        return nullptr;
    m_streams.insert(stream);
    return stream;
}

void EventStreams::close(const std::shared_ptr<Stream>& stream) {
    std::lock_guard lock(m_mutex);
    m_streams.erase(stream);
}

void EventStreams::broadcast(const std::string& event, const Json& payload) {
    Json message = Json::object();
    message["event"] = event;
    message["payload"] = payload;
    std::string line = "data: " + shell::to_wire(message) + "\n\n";
    {
        std::lock_guard lock(m_mutex);
        for (const auto& stream : m_streams)
            stream->pending.push_back(line);
    }
    // All waiters share this condition variable, so waking just one could pick a stream whose
    // queue is still empty.
    m_wake.notify_all();
}

std::optional<std::string> EventStreams::next(const std::shared_ptr<Stream>& stream) {
    std::unique_lock lock(m_mutex);
    // A line queued earlier returns at once; a wake-up that leaves this queue empty resumes the
    // same five-second wait.
    m_wake.wait_for(lock, std::chrono::seconds(5), [&] { return !stream->pending.empty(); });
    if (stream->pending.empty())
        return std::nullopt;
    std::string line = std::move(stream->pending.front());
    stream->pending.pop_front();
    return line;
}

}  // namespace quorvel::host
