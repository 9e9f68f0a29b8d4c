#include "shell/opener_plugin.hpp"

#include "shell/glob.hpp"

namespace quorvel::shell::opener {
bool url_allowed(const ScopeEntries& scope, const std::string& url) {
    return any_entry_matches(scope.allow, "url", url, false) &&
           !any_entry_matches(scope.deny, "url", url, false);
}

Result<Json> open_url(Shell& shell, const ScopeEntries& scope, const Json& args) {
    auto member = args.is_object() ? args.find("url") : args.end();
    if (!args.is_object() || member == args.end() || !member->is_string())
        return Error("invalid args `url` for command `open_url`: expected a URL");
    std::string url = member->get<std::string>();
    auto with = args.find("with");
    // Opening with a named program would let the page choose what runs.
    if (!url_allowed(scope, url) || (with != args.end() && !with->is_null()))
        return Error("Not allowed to open url " + url);
    TRY(shell.open_url(url));
    return Json(nullptr);
}

}  // namespace quorvel::shell::opener
