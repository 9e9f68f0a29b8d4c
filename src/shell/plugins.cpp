/*
 * Dispatches an admitted plugin command to its body through a fixed table. call looks up the pair
 * of plugin and command names, bundles the shell's parts with the call in a PluginCall and runs
 * the entry's function. Event, deep-link, opener and file bodies turn a Result into a Reply at
 * once, while dialog bodies hand over a callback that does so when the answer comes.
 */
#include "shell/plugins.hpp"

#include <algorithm>
#include <iterator>

#include "shell/fs_plugin.hpp"
#include "shell/opener_plugin.hpp"

namespace quorvel::shell {
namespace {

// What a plugin command's body reaches: the shell's parts and the admitted call.
struct PluginCall {
    // These are references, and checked and page may be gone once Plugins::call returns, so a body
    // that answers later must take what it needs and not keep this struct.
    Shell& shell;
    EventBus& events;
    DialogPort& dialogs;
    DeepLinks& deep_links;
    acl::FsScope& fs_scope;
    const acl::AccessControlTables& tables;
    const acl::CheckedCommand& checked;
    const PageCall& page;

    const Json& args() const { return page.args; }
    // Carries the grants that admitted this call, so the path check judges it by those.
    fs::FsAccess fs_access() const { return {tables, checked.grants, fs_scope}; }
};

void answer(const Reply& reply, Result<Json> result) {
    if (result.is_error())
        reply({false, Json(result.release_error().text())});
    else
        reply({true, result.release_value()});
}

// Moves the reply into the callback, which keeps it alive after the body has returned while the
// dialog is still open.
DialogDone dialog_done(Reply reply) {
    return [reply = std::move(reply)](Result<Json> result) { answer(reply, std::move(result)); };
}

// Every body answers exactly once: at once, or (dialogs) when the user responds.
struct PluginCommand {
    std::string_view plugin;
    std::string_view command;
    // A plain function pointer is enough because the table's lambdas capture nothing, and it lets
    // the table be constexpr.
    void (*run)(const PluginCall& call, Reply reply);
};

// The key-value store is registered but the page keeps nothing in it, so it has no entries.
constexpr PluginCommand PLUGIN_COMMANDS[] = {
    {"event", "listen",
     [](const PluginCall& c, Reply reply) { answer(reply, c.events.listen(c.args())); }},
    {"event", "unlisten",
     [](const PluginCall& c, Reply reply) { answer(reply, c.events.unlisten(c.args())); }},
    {"event", "emit",
     [](const PluginCall& c, Reply reply) { answer(reply, c.events.emit_from_page(c.args())); }},
    {"deep-link", "get_current",
     [](const PluginCall& c, Reply reply) { answer(reply, c.deep_links.get_current()); }},
    {"opener", "open_url",
     [](const PluginCall& c, Reply reply) {
         answer(reply, opener::open_url(c.shell, c.tables, c.checked.grants, c.args()));
     }},
    {"dialog", "open",
     [](const PluginCall& c, Reply reply) {
         dialog::open(c.dialogs, c.args(), dialog_done(std::move(reply)));
     }},
    {"dialog", "save",
     [](const PluginCall& c, Reply reply) {
         dialog::save(c.dialogs, c.fs_scope, c.args(), dialog_done(std::move(reply)));
     }},
    {"dialog", "message",
     [](const PluginCall& c, Reply reply) {
         dialog::message(c.dialogs, c.args(), dialog_done(std::move(reply)));
     }},
    {"dialog", "confirm",
     [](const PluginCall& c, Reply reply) {
         dialog::confirm(c.dialogs, c.args(), dialog_done(std::move(reply)));
     }},
    {"dialog", "ask",
     [](const PluginCall& c, Reply reply) {
         dialog::ask(c.dialogs, c.args(), dialog_done(std::move(reply)));
     }},
    {"fs", "write_file",
     [](const PluginCall& c, Reply reply) {
         answer(reply, fs::write_file(c.fs_access(), c.args(), c.page.bytes));
     }},
    {"fs", "remove",
     [](const PluginCall& c, Reply reply) { answer(reply, fs::remove(c.fs_access(), c.args())); }},
};

}  // namespace

void Plugins::call(const acl::CheckedCommand& checked, PageCall call, Reply reply) {
    auto found = std::find_if(
        std::begin(PLUGIN_COMMANDS), std::end(PLUGIN_COMMANDS), [&](const auto& entry) {
            return entry.plugin == checked.plugin && entry.command == checked.command;
        });
    // Reached by a command the check admitted but the table lacks, such as one of the key-value
    // store.
    if (found == std::end(PLUGIN_COMMANDS))
        return reply({false, Json("Command " + checked.command + " not found")});
    found->run(
        {m_shell, m_events, m_dialogs, m_deep_links, m_fs_scope, m_context.tables(), checked, call},
        std::move(reply));
}

}  // namespace quorvel::shell
