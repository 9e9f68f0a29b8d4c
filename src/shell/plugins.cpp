#include "shell/plugins.hpp"

#include <memory>

#include "shell/fs_plugin.hpp"
#include "shell/opener_plugin.hpp"

namespace quorvel::shell {
namespace {

void answer(const Reply& reply, Result<Json> result) {
    if (result.is_error())
        reply({false, Json(result.release_error().text())});
    else
        reply({true, result.release_value()});
}

DialogDone dialog_done(Reply reply) {
    return [reply = std::move(reply)](Result<Json> result) { answer(reply, std::move(result)); };
}

}  // namespace

void Plugins::call(const acl::CheckedCommand& checked, PageCall call, Reply reply) {
    const std::string& ns = checked.plugin;
    const std::string& command = checked.command;
    const Json& args = call.args;
    fs::FsAccess fs_access{m_context.tables(), checked.grants, m_fs_scope};
    if (ns == "event") {
        if (command == "listen")
            return answer(reply, m_events.listen(args));
        if (command == "unlisten")
            return answer(reply, m_events.unlisten(args));
        if (command == "emit")
            return answer(reply, m_events.emit_from_page(args));
    } else if (ns == "deep-link") {
        if (command == "get_current")
            return answer(reply, m_deep_links.get_current());
    } else if (ns == "opener") {
        if (command == "open_url")
            return answer(reply,
                          opener::open_url(m_shell, m_context.tables(), checked.grants, args));
    } else if (ns == "dialog") {
        if (command == "open")
            return dialog::open(m_dialogs, args, dialog_done(std::move(reply)));
        if (command == "save")
            return dialog::save(m_dialogs, m_fs_scope, args, dialog_done(std::move(reply)));
        if (command == "message")
            return dialog::message(m_dialogs, args, dialog_done(std::move(reply)));
        if (command == "confirm")
            return dialog::confirm(m_dialogs, args, dialog_done(std::move(reply)));
        if (command == "ask")
            return dialog::ask(m_dialogs, args, dialog_done(std::move(reply)));
    } else if (ns == "fs") {
        if (command == "write_file")
            return answer(reply, fs::write_file(fs_access, args, call.bytes));
        if (command == "remove")
            return answer(reply, fs::remove(fs_access, args));
    }
    // The key-value store is registered but the page keeps nothing in it.
    reply({false, Json("Command " + std::string(command) + " not found")});
}

}  // namespace quorvel::shell
