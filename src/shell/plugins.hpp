// The shell's plugins behind the plugin-command check, in their registration order: deep links,
// opener, dialogs, file system, key-value store; plus the shell's own event namespace.
#pragma once

#include <string>
#include <string_view>

#include "acl/command_check.hpp"

#include "acl/fs_scope.hpp"
#include "commands/shell.hpp"
#include "shell/deep_links.hpp"
#include "shell/dialog_plugin.hpp"
#include "shell/event_bus.hpp"
#include "shell/host_context.hpp"
#include "shell/page_call.hpp"

namespace quorvel::shell {

class Plugins {
public:
    Plugins(Shell& shell, EventBus& events, DialogPort& dialogs, const HostContext& context)
        : m_shell(shell),
          m_events(events),
          m_dialogs(dialogs),
          m_context(context),
          m_deep_links(events, context.deep_link_schemes) {}

    // Runs a plugin command the check admitted; an unknown one fails with "Command {} not found".
    void call(const acl::CheckedCommand& checked, PageCall call, Reply reply);

    DeepLinks& deep_links() { return m_deep_links; }
    acl::FsScope& fs_scope() { return m_fs_scope; }

private:
    Shell& m_shell;
    EventBus& m_events;
    DialogPort& m_dialogs;
    const HostContext& m_context;
    DeepLinks m_deep_links;
    acl::FsScope m_fs_scope;
};

}  // namespace quorvel::shell
