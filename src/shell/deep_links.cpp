/*
 * Filters incoming strings by scheme, then holds them until start_delivery() or emits them on the
 * bus. m_mutex guards m_ready, m_waiting and m_current, and is released before the emit so that a
 * subscriber can call get_current() without deadlock.
 */
#include "shell/deep_links.hpp"

#include <strings.h>

#include "app/deep_link.hpp"
#include "util/json.hpp"

namespace quorvel::shell {

bool DeepLinks::is_app_url(const std::string& candidate) const {
    std::size_t colon = candidate.find(':');
    if (colon == std::string::npos)
        return false;
    std::string scheme = candidate.substr(0, colon);
    for (const std::string& known : m_schemes)
        if (strcasecmp(known.c_str(), scheme.c_str()) == 0)
            return true;
    return false;
}

void DeepLinks::receive(const std::vector<std::string>& candidates) {
    std::vector<std::string> urls;
    for (const std::string& candidate : candidates)
        if (is_app_url(candidate))
            urls.push_back(candidate);
    if (urls.empty())
        return;
    {
        std::lock_guard lock(m_mutex);
        if (!m_ready) {
            m_waiting.insert(m_waiting.end(), urls.begin(), urls.end());
            return;
        }
    }
    deliver(std::move(urls));
}

void DeepLinks::start_delivery() {
    std::vector<std::string> waiting;
    {
        // Setting the flag and taking the list under one lock leaves no URL stranded in m_waiting.
        std::lock_guard lock(m_mutex);
        m_ready = true;
        waiting.swap(m_waiting);
    }
    if (!waiting.empty())
        deliver(std::move(waiting));
}

Result<Json> DeepLinks::get_current() {
    std::lock_guard lock(m_mutex);
    if (!m_current)
        return Json(nullptr);
    return Json(*m_current);
}

void DeepLinks::deliver(std::vector<std::string> urls) {
    {
        // Stored before the emit, so a subscriber that asks get_current() already finds this
        // delivery.
        std::lock_guard lock(m_mutex);
        m_current = urls;
    }
    m_bus.emit(app::DEEP_LINK_EVENT, Json(urls));
}

}  // namespace quorvel::shell
