// What the hosts need of the built-in configuration: the window, the identity, the deep-link
// schemes, the assets and the plugin-command check with its scopes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "config/embedded_assets.hpp"
#include "util/json.hpp"

namespace quorvel::shell {

// Where a page call comes from, as the plugin-command check sees it.
struct CallSource {
    std::string window = "main";
    std::string webview = "main";
    bool local = true;  // the app's own page, served from the embedded assets
};

struct ScopeEntries {
    std::vector<Json> allow;
    std::vector<Json> deny;
};

struct WindowSettings {
    std::string label;
    std::string title;
    std::string start_page;  // an asset path without the leading "/"
    int width = 0;
    int height = 0;
    int min_width = 0;
    int min_height = 0;
};

struct HostContext {
    std::string identifier;
    WindowSettings window;
    std::vector<std::string> deep_link_schemes;
    config::EmbeddedAssetTable assets;
    // True when a plugin command key may run for this caller.
    std::function<bool(const std::string& key, const CallSource& source)> admits;
    ScopeEntries fs_scope;
    ScopeEntries opener_scope;
};

// Builds the context from built-in values; called once, on the context-creation thread.
HostContext generate_host_context(config::EmbeddedAssetTable assets);

}  // namespace quorvel::shell
