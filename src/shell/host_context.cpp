/*
 * Builds the application context around the asset table, then copies out the main window's
 * settings and the deep-link schemes. Both are read from the context's own configuration, so the
 * context has to exist first. A missing main window throws, while missing deep-link settings just
 * give an empty list.
 */
#include "shell/host_context.hpp"

#include <stdexcept>

namespace quorvel::shell {
namespace {

WindowSettings main_window(const config::ApplicationConfig& config) {
    // The first window with the main label wins; an unset minimum size becomes 0.
    for (const config::WindowConfig& window : config.app.windows) {
        if (window.label != config::MAIN_WINDOW)
            continue;
        return WindowSettings{window.label,
                              window.title,
                              window.url.value,
                              static_cast<int>(window.width),
                              static_cast<int>(window.height),
                              static_cast<int>(window.min_width.value_or(0)),
                              static_cast<int>(window.min_height.value_or(0))};
    }
    throw std::logic_error("the configuration has no main window");
}

// {"desktop": {"schemes": [...]}}
std::vector<std::string> deep_link_schemes(const config::ApplicationConfig& config) {
    std::vector<std::string> schemes;
    auto entry = config.plugins.find("deep-link");
    if (entry == config.plugins.end())
        return schemes;
    const Json& settings = entry->second;
    // settings is const, so indexing cannot add a missing key; each level is tested before it is
    // read.
    if (!settings.contains("desktop") || !settings["desktop"].contains("schemes"))
        return schemes;
    for (const Json& scheme : settings["desktop"]["schemes"])
        if (scheme.is_string())
            schemes.push_back(scheme.get<std::string>());
    return schemes;
}

}  // namespace

HostContext generate_host_context(config::EmbeddedAssetTable assets) {
    HostContext context{acl::generate_app_context(std::move(assets)), {}, {}};
    context.window = main_window(context.app.config);
    context.deep_link_schemes = deep_link_schemes(context.app.config);
    return context;
}

}  // namespace quorvel::shell
