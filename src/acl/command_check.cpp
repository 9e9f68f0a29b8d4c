#include "acl/command_check.hpp"

namespace quorvel::acl {

namespace {

// Namespace between "plugin:" and the first "|", command after it; without a "|" the whole rest
// is the namespace and the command is empty.
void split_key(std::string_view key, CheckedCommand& checked) {
    auto rest = key.substr(PLUGIN_PREFIX.size());
    auto bar = rest.find('|');
    checked.plugin = std::string(rest.substr(0, bar));
    checked.command =
        bar == std::string_view::npos ? std::string() : std::string(rest.substr(bar + 1));
}

// The refusal text for a plugin command key.
std::string not_allowed_text(std::string_view key) {
    return "Command " + std::string(key) + " not allowed by ACL";
}

}  // namespace

Result<CheckedCommand> check_command(const AccessControlTables& tables, const CommandCall& call) {
    CheckedCommand checked;
    if (!call.name.starts_with(PLUGIN_PREFIX)) {
        if (tables.checks_app_commands &&
            !tables.match_grants(call.name, call.window, call.webview, call.origin))
            return Error(not_allowed_text(call.name));
        return checked;
    }
    checked.kind = CommandKind::Plugin;
    split_key(call.name, checked);
    if (call.name == CHANNEL_FETCH_KEY)
        return checked;
    auto grants = tables.match_grants(call.name, call.window, call.webview, call.origin);
    if (!grants)
        return Error(not_allowed_text(call.name));
    checked.grants = std::move(*grants);
    return checked;
}

}  // namespace quorvel::acl
