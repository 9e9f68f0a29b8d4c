#include "shell/runtime.hpp"

namespace quorvel::shell {

namespace {
constexpr std::string_view PLUGIN_PREFIX = "plugin:";
}

Runtime::Runtime(HostContext context, Shell& shell, DialogPort& dialogs,
                 EventBus::PageSink page_sink)
    : m_context(std::move(context)),
      m_shell(shell),
      m_events(std::move(page_sink)),
      m_plugins(shell, m_events, dialogs, m_context) {}

Result<void> Runtime::setup(std::unique_ptr<auth::CredentialStore> credentials) {
    auto subscribe = [this](const std::string& event, EventBus::Subscriber subscriber) {
        m_events.subscribe(event, std::move(subscriber));
    };
    m_core = TRY(app::setup_app(m_shell, subscribe, std::move(credentials)));
    m_plugins.deep_links().start_delivery();
    return {};
}

void Runtime::call(PageCall call, const CallSource& source, Reply reply) {
    if (!call.cmd.starts_with(PLUGIN_PREFIX)) {
        if (!m_core)
            return reply({false, Json("Command " + call.cmd + " not found")});
        return m_core->dispatcher->dispatch(call.cmd, std::move(call.args), std::move(reply));
    }
    if (!m_context.admits(call.cmd, source))
        return reply({false, Json("Command " + call.cmd + " not allowed by ACL")});
    std::string_view rest = std::string_view(call.cmd).substr(PLUGIN_PREFIX.size());
    std::size_t bar = rest.find('|');
    std::string ns(rest.substr(0, bar));
    std::string command(bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1));
    m_plugins.call(ns, command, std::move(call), std::move(reply));
}

void Runtime::emit(const std::string& event, const Json& payload) {
    m_events.emit(event, payload);
}

void Runtime::receive_urls(const std::vector<std::string>& candidates) {
    m_plugins.deep_links().receive(candidates);
}

std::string setup_failure_message(const std::string& error) {
    return "Failed to setup app: error encountered during setup hook: " + error;
}

}  // namespace quorvel::shell
