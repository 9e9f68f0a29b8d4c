#include "shell/runtime.hpp"

#include "acl/command_check.hpp"

namespace quorvel::shell {

Runtime::Runtime(HostContext context, Shell& shell, DialogPort& dialogs,
                 EventBus::PageSink page_sink)
    : m_context(std::move(context)),
      m_shell(shell),
      m_events(std::move(page_sink)),
      m_plugins(shell, m_events, dialogs, m_context) {
    m_events.on_first_listener([this] {
        m_page_listens = true;
        start_deep_links_when_ready();
    });
}

void Runtime::start_deep_links_when_ready() {
    if (m_core && m_page_listens)
        m_plugins.deep_links().start_delivery();
}

Result<void> Runtime::setup(std::unique_ptr<auth::CredentialStore> credentials) {
    auto subscribe = [this](const std::string& event, EventBus::Subscriber subscriber) {
        m_events.subscribe(event, std::move(subscriber));
    };
    m_core = TRY(app::setup_app(m_shell, subscribe, std::move(credentials)));
    std::vector<std::pair<PageCall, Reply>> waiting;
    waiting.swap(m_waiting_for_setup);
    for (auto& [call, reply] : waiting)
        m_core->dispatcher->dispatch(call.cmd, std::move(call.args), std::move(reply));
    start_deep_links_when_ready();
    return {};
}

void Runtime::call(PageCall call, const CallSource& source, Reply reply) {
    auto checked = acl::check_command(m_context.tables(),
                                      {call.cmd, source.window, source.webview, source.origin});
    if (checked.is_error())
        return reply({false, Json(checked.error())});
    if (checked.value().kind == acl::CommandKind::Plugin)
        return m_plugins.call(checked.value(), std::move(call), std::move(reply));
    // The tables leave the app's commands unchecked, so the origin is checked here.
    if (!source.origin.is_local())
        return reply({false, Json(std::string(NOT_FROM_APP_PAGE))});
    // No command runs before the setup hook has prepared the states it needs.
    if (!m_core) {
        m_waiting_for_setup.emplace_back(std::move(call), std::move(reply));
        return;
    }
    m_core->dispatcher->dispatch(call.cmd, std::move(call.args), std::move(reply));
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
