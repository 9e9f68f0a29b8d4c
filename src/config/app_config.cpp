/*
 * Fills the configuration structures from literals. application_config puts together the result of
 * main_window_config and the plugin settings with the identity, build and packaging values; each
 * call builds a fresh object, so callers share no state.
 */
#include "config/app_config.hpp"

namespace quorvel::config {

namespace {

// An updater would check a download's signature with this minisign public key (Base64 of the
// key file). No updater is built in, so the key is an all-zero placeholder.
constexpr const char* UPDATER_PUBKEY =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgMDAwMDAwMDAwMDAwMDAwMApSV1FBQUFBQUFBQUFBQU"
    "F"
    "BQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQQo=";

PluginConfig plugin_config() {
    PluginConfig plugins;
    Json deep_link = Json::object();
    deep_link["desktop"] = Json::object();
    deep_link["desktop"]["schemes"] = Json::array({"quorvel"});
    plugins.emplace("deep-link", std::move(deep_link));

    Json updater = Json::object();
    updater["dialog"] = false;
    updater["endpoints"] = Json::array({"https://www.quorvel.example/update.json"});
    updater["pubkey"] = UPDATER_PUBKEY;
    plugins.emplace("updater", std::move(updater));
    return plugins;
}

}  // namespace

WindowConfig main_window_config() {
    WindowConfig window;
    window.label = MAIN_WINDOW;
    window.url = WindowUrl{WindowUrl::Kind::App, "index.html"};
    window.title = "Quorvel";
    window.width = 1440;
    window.height = 1080;
    // The starting size has to stay at or above these minimums, as 1440 x 1080 does against 1100 x
    // 700.
    window.min_width = 1100;
    window.min_height = 700;
    return window;
}

ApplicationConfig application_config() {
    ApplicationConfig config;
    config.product_name = "Quorvel";
    config.version = "1.0.0";
    config.identifier = APP_IDENTIFIER;
    // The only window added. The rest of the app section keeps its defaults: no tray icon, no
    // global API and no content policy.
    config.app.windows.push_back(main_window_config());
    config.build.dev_url = "http://localhost:1420/";
    config.build.frontend_dist = "../dist";
    config.bundle.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                           "icons/icon.icns", "icons/icon.ico"};
    config.bundle.ios_minimum_system_version = "14.0";
    config.bundle.macos_minimum_system_version = "10.13";
    config.bundle.dmg_window_size = {660, 400};
    // Both icons sit at height 170 and mirror each other in the 660 wide window: 180 from the left
    // edge, and 660 - 480 = 180 from the right.
    config.bundle.dmg_app_position = {180, 170};
    config.bundle.dmg_applications_folder_position = {480, 170};
    config.bundle.rpm_release = "1";
    config.plugins = plugin_config();
    return config;
}

}  // namespace quorvel::config
