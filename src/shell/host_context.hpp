// The built-in application context as the hosts read it: the record itself (configuration,
// tables, assets) and the few values taken out of it that every host needs.
#pragma once

#include <string>
#include <vector>

#include "acl/app_context.hpp"
#include "config/embedded_assets.hpp"

namespace quorvel::shell {

// Where a page call comes from, as the plugin-command check sees it. The origin has no default:
// each host states it, so a host cannot grant the app page's rights to a call by forgetting it.
struct CallSource {
    std::string window;
    std::string webview;
    acl::CallOrigin origin;

    // The app's own page in the window "main".
    static CallSource app_page() { return {"main", "main", acl::CallOrigin::local()}; }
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
    acl::AppContext app;
    WindowSettings window;                       // the window "main"
    std::vector<std::string> deep_link_schemes;  // from the deep-link plugin's settings

    const config::EmbeddedAssetTable& assets() const { return *app.assets; }
    const acl::AccessControlTables& tables() const { return app.access_control; }
    const std::string& identifier() const { return app.config.identifier; }
};

// Builds the context from built-in values around the asset table; called once, on the
// context-creation thread.
HostContext generate_host_context(config::EmbeddedAssetTable assets);

}  // namespace quorvel::shell
