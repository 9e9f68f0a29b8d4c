// The shell's plugins behind the plugin-command check, in their registration order: deep links,
// opener, dialogs, file system, key-value store; plus the shell's own event namespace.
#pragma once

#include <string>
#include <string_view>

#include "commands/shell.hpp"
#include "shell/deep_links.hpp"
#include "shell/dialog_plugin.hpp"
#include "shell/event_bus.hpp"
#include "shell/fs_scope.hpp"
#include "shell/host_context.hpp"
#include "shell/page_call.hpp"

namespace quorvel::shell {

inline constexpr std::string_view PLUGIN_NAMESPACES[] = {"deep-link", "opener", "dialog", "fs",
                                                         "store"};

class Plugins {
public:
    Plugins(Shell& shell, EventBus& events, DialogPort& dialogs, const HostContext& context)
        : m_shell(shell),
          m_events(events),
          m_dialogs(dialogs),
          m_context(context),
          m_deep_links(events, context.deep_link_schemes) {}

    // Runs an admitted plugin command; an unknown one fails with "Command {} not found".
    void call(std::string_view ns, std::string_view command, PageCall call, Reply reply);

    DeepLinks& deep_links() { return m_deep_links; }
    FsScope& fs_scope() { return m_fs_scope; }

private:
    Shell& m_shell;
    EventBus& m_events;
    DialogPort& m_dialogs;
    const HostContext& m_context;
    DeepLinks m_deep_links;
    FsScope m_fs_scope;
};

}  // namespace quorvel::shell
