// The deep-link plugin: URLs of the application's schemes, from the first start's command line or
// from a later start handed over to the running instance, raised as "deep-link://new-url".
//
// Nothing is raised before the setup hook has subscribed the back end's handler: URLs that arrive
// earlier wait and go out, in order, as one delivery when start_delivery() is called.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shell/event_bus.hpp"
#include "util/json_fwd.hpp"
#include "util/result.hpp"

namespace quorvel::shell {

class DeepLinks {
public:
    DeepLinks(EventBus& bus, std::vector<std::string> schemes)
        : m_bus(bus), m_schemes(std::move(schemes)) {}

    // Arguments or URIs handed to the application; those of other schemes are dropped.
    void receive(const std::vector<std::string>& candidates);
    void start_delivery();

    // The plugin's get_current: the URLs of the latest delivery, or null.
    Result<Json> get_current();

    bool is_app_url(const std::string& candidate) const;

private:
    void deliver(std::vector<std::string> urls);

    EventBus& m_bus;
    std::vector<std::string> m_schemes;
    std::mutex m_mutex;
    bool m_ready = false;
    std::vector<std::string> m_waiting;
    std::optional<std::vector<std::string>> m_current;
};

}  // namespace quorvel::shell
