/*
 * Routes named events to back-end subscribers and page listeners, which sit in two maps under one
 * mutex. emit runs the subscribers and then offers the event to the sink, while emit_from_page
 * goes straight to the sink. listen and unlisten maintain the ids that page_listens consults
 * before a send. Callbacks run with the mutex free, because it is not recursive and a callback may
 * call the bus again.
 */
#include "shell/event_bus.hpp"

#include <algorithm>

#include "shell/bridge_protocol.hpp"

namespace quorvel::shell {
namespace {

Result<std::string> event_argument(const Json& args, const char* command) {
    auto name = string_member(args, "event");
    if (!name)
        return Error(std::string("invalid args `event` for command `") + command +
                     "`: expected an event name");
    if (!valid_event_name(*name))
        return Error(std::string("invalid args `event` for command `") + command +
                     "`: Event name must include only alphanumeric characters, `-`, `/`, `:` "
                     "and `_`.");
    return std::move(*name);
}

}  // namespace

bool valid_event_name(const std::string& name) {
    // all_of is true for an empty range, so the empty name has to be refused first.
    if (name.empty())
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // Plain ASCII ranges do not depend on the locale, and each byte of a UTF-8 letter such as
        // "é" fails them.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '/' || c == ':' || c == '_';
    });
}

void EventBus::subscribe(const std::string& event, Subscriber subscriber) {
    std::lock_guard lock(m_mutex);
    m_subscribers[event].push_back(std::move(subscriber));
}

void EventBus::emit(const std::string& event, const Json& payload) {
    // A copy of the list: a subscriber added during this emission is first called for the next
    // one.
    std::vector<Subscriber> subscribers;
    {
        std::lock_guard lock(m_mutex);
        auto found = m_subscribers.find(event);
        if (found != m_subscribers.end())
            subscribers = found->second;
    }
    // Outside the lock: a subscriber may emit in turn. Text that is not valid UTF-8 (a file name,
    // say) is replaced rather than losing the event.
    std::string text = to_wire(payload);
    for (const Subscriber& subscriber : subscribers)
        subscriber(text);
    send_to_page(event, payload);
}

Result<Json> EventBus::listen(const Json& args) {
    std::string event = TRY(event_argument(args, "listen"));
    std::uint32_t id;
    {
        std::lock_guard lock(m_mutex);
        // Ids start at 1 and are shared by all events, so id 1 marks the page's first listener
        // overall, not the first for one event.
        id = m_next_id++;
        m_listeners[event].push_back(id);
    }
    if (id == 1 && m_first_listener)
        m_first_listener();
    return Json(id);
}

Result<Json> EventBus::unlisten(const Json& args) {
    std::string event = TRY(event_argument(args, "unlisten"));
    auto id = args.find("eventId");
    if (id == args.end() || !id->is_number_unsigned())
        return Error("invalid args `eventId` for command `unlisten`: expected a listener id");
    std::lock_guard lock(m_mutex);
    auto found = m_listeners.find(event);
    if (found != m_listeners.end()) {
        std::erase(found->second, id->get<std::uint32_t>());
        // page_listens only asks whether the key exists, so an empty list left here would keep
        // sending an event nobody waits for.
        if (found->second.empty())
            m_listeners.erase(found);
    }
    return Json(nullptr);
}

Result<Json> EventBus::emit_from_page(const Json& args) {
    std::string event = TRY(event_argument(args, "emit"));
    auto payload = args.find("payload");
    send_to_page(event, payload == args.end() ? Json(nullptr) : *payload);
    return Json(nullptr);
}

bool EventBus::page_listens(const std::string& event) {
    std::lock_guard lock(m_mutex);
    return m_listeners.contains(event);
}

void EventBus::send_to_page(const std::string& event, const Json& payload) {
    if (page_listens(event))
        m_sink(event, payload);
}

}  // namespace quorvel::shell
