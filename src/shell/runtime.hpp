// The part of the shell that both hosts share: the context, the event bus, the plugins and the
// route of every page call.
//
// A call whose name begins with "plugin:" is checked against the grants (refused with
// "Command {} not allowed by ACL") and goes to its plugin; every other name goes to the command
// dispatcher unchecked. The hosts call into the runtime on their main thread only; what other
// threads produce (task replies, events) is marshalled there first.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/core.hpp"
#include "shell/event_bus.hpp"
#include "shell/host_context.hpp"
#include "shell/page_call.hpp"
#include "shell/plugins.hpp"

namespace quorvel::shell {

class Runtime {
public:
    Runtime(HostContext context, Shell& shell, DialogPort& dialogs, EventBus::PageSink page_sink);

    // The setup hook. Deep links that arrived earlier are delivered once it has succeeded and the
    // page listens for events, so a link from the first start is neither lost nor early.
    Result<void> setup(std::unique_ptr<auth::CredentialStore> credentials);

    // Every call is answered exactly once. The app's commands are taken only from the app's own
    // page; one that comes before the setup hook has run waits for it.
    void call(PageCall call, const CallSource& source, Reply reply);
    void emit(const std::string& event, const Json& payload);
    // Command-line arguments or URIs handed to the application.
    void receive_urls(const std::vector<std::string>& candidates);

    const HostContext& context() const { return m_context; }
    Plugins& plugins() { return m_plugins; }
    app::Core* core() { return m_core.get(); }

private:
    void route(PageCall call, const CallSource& source, const Reply& reply);
    void start_deep_links_when_ready();

    HostContext m_context;
    Shell& m_shell;
    EventBus m_events;
    Plugins m_plugins;
    std::unique_ptr<app::Core> m_core;
    struct WaitingCall {
        PageCall call;
        CallSource source;
        Reply reply;
    };
    std::vector<WaitingCall> m_waiting_for_setup;
    bool m_page_listens = false;
};

// The refusal of a call from anything but the app's own page.
inline constexpr std::string_view NOT_FROM_APP_PAGE = "calls are accepted only from the app's page";

// The one line a failed setup hook leaves on standard error.
std::string setup_failure_message(const std::string& error);

}  // namespace quorvel::shell
