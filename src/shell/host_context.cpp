#include "shell/host_context.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace quorvel::shell {
namespace {

// Provisional grants of the namespaces this shell serves, until the access-control tables are
// built in src/acl; every grant is for the window "main" and the app's own page.
constexpr std::array<std::string_view, 29> GRANTED = {
    "plugin:deep-link|get_current",
    "plugin:dialog|ask",
    "plugin:dialog|confirm",
    "plugin:dialog|message",
    "plugin:dialog|open",
    "plugin:dialog|save",
    "plugin:event|emit",
    "plugin:event|emit_to",
    "plugin:event|listen",
    "plugin:event|unlisten",
    "plugin:fs|exists",
    "plugin:fs|mkdir",
    "plugin:fs|open",
    "plugin:fs|read_dir",
    "plugin:fs|read_file",
    "plugin:fs|read_text_file",
    "plugin:fs|read_text_file_lines",
    "plugin:fs|read_text_file_lines_next",
    "plugin:fs|remove",
    "plugin:fs|scope-app-index",
    "plugin:fs|scope-app-recursive",
    "plugin:fs|write",
    "plugin:fs|write_file",
    "plugin:opener|open_url",
    "plugin:opener|reveal_item_in_dir",
    "plugin:store|get",
    "plugin:store|load",
    "plugin:store|save",
    "plugin:store|set",
};

}  // namespace

HostContext generate_host_context(config::EmbeddedAssetTable assets) {
    HostContext context;
    context.identifier = "com.quorvel.desktop";
    context.window = WindowSettings{"main", "Quorvel", "index.html", 1440, 1080, 1100, 700};
    context.deep_link_schemes = {"quorvel"};
    context.assets = std::move(assets);
    context.admits = [](const std::string& key, const CallSource& source) {
        if (source.window != "main" || !source.local)
            return false;
        return std::find(GRANTED.begin(), GRANTED.end(), key) != GRANTED.end();
    };
    context.opener_scope.allow = {Json{{"url", "mailto:*"}}, Json{{"url", "tel:*"}},
                                  Json{{"url", "http://*"}}, Json{{"url", "https://*"}}};
    return context;
}

}  // namespace quorvel::shell
