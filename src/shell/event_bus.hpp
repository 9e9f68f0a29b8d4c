// Events between the back end, the shell and the page.
//
// Two kinds of receivers: the back end's own subscribers (by event name, given the payload's JSON
// text) and the page's listeners (registered through "plugin:event|listen"). What the shell raises
// reaches both; what the page emits reaches page listeners only, so a page cannot fake an event
// the back end acts on. The page sink is called once per emission of an event that at least one
// page listener waits for; the host turns it into a script call or a server-sent event.
//
// Thread-safe; the hosts call emit on their main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "util/json_fwd.hpp"
#include "util/result.hpp"

namespace quorvel::shell {

class EventBus {
public:
    using PageSink = std::function<void(const std::string& event, const Json& payload)>;
    using Subscriber = std::function<void(const std::string& payload_text)>;

    explicit EventBus(PageSink sink) : m_sink(std::move(sink)) {}

    // A back-end subscription; never removed.
    void subscribe(const std::string& event, Subscriber subscriber);

    // Raised by the shell or the back end: subscribers, then page listeners.
    void emit(const std::string& event, const Json& payload);

    // The event plugin's commands.
    Result<Json> listen(const Json& args);
    Result<Json> unlisten(const Json& args);
    Result<Json> emit_from_page(const Json& args);

    bool page_listens(const std::string& event);

    // Called once, on the first listener the page registers.
    void on_first_listener(std::function<void()> hook) { m_first_listener = std::move(hook); }

private:
    void send_to_page(const std::string& event, const Json& payload);

    PageSink m_sink;
    std::mutex m_mutex;
    std::map<std::string, std::vector<Subscriber>> m_subscribers;
    std::map<std::string, std::vector<std::uint32_t>> m_listeners;
    std::uint32_t m_next_id = 1;
    std::function<void()> m_first_listener;
};

// Event names hold only letters, digits and "-", "/", ":", "_".
bool valid_event_name(const std::string& name);

}  // namespace quorvel::shell
