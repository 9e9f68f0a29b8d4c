// The check every call from the page goes through before anything runs.
//
// How a host uses it (desktop shell and browser host alike), for every call the page makes. The
// tables are `AppContext::access_control` (acl/app_context.hpp), or built_in_tables()
// (acl/grants.hpp) where no context is at hand:
//
//     auto checked = acl::check_command(tables, {name, "main", "main", acl::CallOrigin::local()});
//     if (checked.is_error())
//         return reply_failure(checked.error());   // "Command plugin:fs|read not allowed by ACL"
//     if (checked.value().kind == acl::CommandKind::Application)
//         return dispatcher.dispatch(name, args, reply);   // plain names pass unchecked
//     route_to_plugin(checked.value().plugin, checked.value().command, checked.value().grants);
//
// - `name` is the command name exactly as the page sent it. A name that does not begin with
//   "plugin:" is an application command: it is admitted without a table lookup (an unknown one
//   fails later in the dispatcher with "Command {} not found").
// - A "plugin:ns|cmd" name is admitted only when a grant of that exact key (byte for byte) fits the
//   calling window label, webview label and origin. Every built-in grant is for the window "main"
//   and the app's own page only: pass CallOrigin::local() only for calls from the page the host
//   serves itself, and CallOrigin::remote(url) for anything else (which is then refused).
// - Refusal text: "Command {} not allowed by ACL" with the full key, e.g.
//   "Command plugin:fs|read not allowed by ACL". Refusal changes nothing; later calls are checked
//   afresh.
// - CHANNEL_FETCH_KEY passes without a grant (the host's own channel fetch).
// - The tables never change after start-up, so the check needs no lock and may run on any thread.
// - Inside an admitted plugin command: fs write_file/remove check their path with check_fs_path
//   (acl/fs_scope.hpp; the save dialog adds its answer to FsScope), opener open_url checks its URL
//   with check_opener_url (acl/opener_scope.hpp). Both take the grants returned here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "acl/tables.hpp"
#include "util/result.hpp"

namespace quorvel::acl {

inline constexpr std::string_view PLUGIN_PREFIX = "plugin:";

// The host's own command for fetching data streamed to the page over a channel; exempt from the
// grants.
inline constexpr std::string_view CHANNEL_FETCH_KEY = "plugin:__channel__|fetch";

struct CommandCall {
    std::string_view name;     // as the page sent it
    std::string_view window;   // label of the calling window
    std::string_view webview;  // label of the calling webview
    CallOrigin origin = CallOrigin::local();
};

enum class CommandKind { Application, Plugin };

struct CheckedCommand {
    CommandKind kind = CommandKind::Application;
    // For plugin commands: the namespace as it stands in the key ("dialog", "fs", "app", ...) and
    // the command name after the "|"; empty for application commands.
    std::string plugin;
    std::string command;
    // The grants that admitted the call; a plugin command reads its scopes through their
    // scope ids (see AccessControlTables::command_scope) and the global scope of its namespace.
    std::vector<CommandGrant> grants;
};

// Admits or refuses one call. Never changes the tables.
Result<CheckedCommand> check_command(const AccessControlTables& tables, const CommandCall& call);

}  // namespace quorvel::acl
