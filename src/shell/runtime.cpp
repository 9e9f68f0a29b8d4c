/*
 * Ties the page, the plugins and the app core together. A page call goes through call, which
 * guards the reply, and route, which checks it and picks a plugin or the core's dispatcher. App
 * commands that arrive before setup wait in a list that setup replays once the core exists.
 * Deep-link delivery starts when the core is set up and the page listens.
 */
#include "shell/runtime.hpp"

#include <atomic>
#include <memory>

#include "acl/command_check.hpp"
#include "util/catch_all.hpp"

namespace quorvel::shell {

Runtime::Runtime(HostContext context, Shell& shell, DialogPort& dialogs,
                 EventBus::PageSink page_sink)
    : m_context(std::move(context)),
      m_shell(shell),
      m_events(std::move(page_sink)),
      m_plugins(shell, m_events, dialogs, m_context) {
    // The hook holds this, so the object must stay at one address while the bus may call it.
    m_events.on_first_listener([this] {
        m_page_listens = true;
        start_deep_links_when_ready();
    });
}

void Runtime::start_deep_links_when_ready() {
    // Either condition may come true last, so both the listener hook and setup call this.
    if (m_core && m_page_listens)
        m_plugins.deep_links().start_delivery();
}

Result<void> Runtime::setup(std::unique_ptr<auth::CredentialStore> credentials) {
    auto subscribe = [this](const std::string& event, EventBus::Subscriber subscriber) {
        m_events.subscribe(event, std::move(subscriber));
    };
    m_core = TRY(app::setup_app(m_shell, subscribe, std::move(credentials)));
    std::vector<WaitingCall> waiting;
    // m_core is set by now, so replayed calls reach the dispatcher instead of queueing again;
    // taking the list out first keeps the loop clear of changes to the member.
    waiting.swap(m_waiting_for_setup);
    for (WaitingCall& waiting_call : waiting)
        call(std::move(waiting_call.call), waiting_call.source, std::move(waiting_call.reply));
    start_deep_links_when_ready();
    return {};
}

void Runtime::call(PageCall call, const CallSource& source, Reply reply) {
    // Answered once even when routing throws (a task that cannot start): nothing unwinds into the
    // host's loop, and the page's promise does not wait for ever.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    Reply once = [answered, reply = std::move(reply)](Answer answer) {
        // exchange returns the earlier value, so only the first answer gets through, even when two
        // threads race or route throws after replying.
        if (!answered->exchange(true))
            reply(std::move(answer));
    };
    if (auto thrown = catch_all([&] { route(std::move(call), source, once); }))
        once({false, Json(std::move(*thrown))});
}

void Runtime::route(PageCall call, const CallSource& source, const Reply& reply) {
    auto checked = acl::check_command(m_context.tables(),
                                      {call.cmd, source.window, source.webview, source.origin});
    if (checked.is_error())
        return reply({false, Json(checked.error())});
    // Plugin commands do not wait for the core, so the page can register listeners before setup
    // has finished.
    if (checked.value().kind == acl::CommandKind::Plugin)
        return m_plugins.call(checked.value(), std::move(call), reply);
    // The tables leave the app's commands unchecked, so the origin is checked here.
    if (!source.origin.is_local())
        return reply({false, Json(std::string(NOT_FROM_APP_PAGE))});
    // No command runs before the setup hook has prepared the states it needs.
    if (!m_core) {
        m_waiting_for_setup.push_back({std::move(call), source, reply});
        return;
    }
    m_core->dispatcher->dispatch(call.cmd, std::move(call.args), reply);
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
