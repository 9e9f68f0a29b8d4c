// The application's built-in configuration: identity, its one window, the security settings of
// its pages, where the front end comes from, packaging defaults and the plugins' settings.
//
// Nothing here is read from a file or the environment; application_config() builds it from
// literals. The shell reads it at start-up; the program's own code reads none of it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/window_config.hpp"
#include "util/json.hpp"

namespace quorvel::config {

inline constexpr const char* APP_IDENTIFIER = "com.quorvel.desktop";
inline constexpr const char* MAIN_WINDOW = "main";

struct SecurityConfig {
    std::optional<std::string> csp;      // absent: no policy is added to served pages
    std::optional<std::string> dev_csp;  // absent
    bool freeze_prototype = false;
    std::optional<std::string> isolation;   // absent: no isolation layer between page and shell
    std::vector<std::string> capabilities;  // empty: the grants are compiled into the tables
    std::optional<Json> headers;            // absent
    std::optional<std::vector<std::string>> asset_protocol_scope;  // absent

    bool operator==(const SecurityConfig&) const = default;
};

struct AppSection {
    std::vector<WindowConfig> windows;
    std::optional<Json> tray_icon;  // absent: no icon in the notification area
    bool with_global_api = false;   // the page reaches the shell only through its command bridge
    SecurityConfig security;

    bool operator==(const AppSection&) const = default;
};

struct BuildSection {
    std::string dev_url;        // the front end's development server
    std::string frontend_dist;  // the built front end, relative to the back end's folder

    bool operator==(const BuildSection&) const = default;
};

struct Size {
    std::uint32_t width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

struct Point {
    std::uint32_t x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// Packaging settings; no code of the program reads them.
struct BundleSection {
    std::vector<std::string> icons;
    std::string ios_minimum_system_version;
    std::string macos_minimum_system_version;
    Size dmg_window_size;
    Point dmg_app_position;
    Point dmg_applications_folder_position;
    std::string rpm_release;

    bool operator==(const BundleSection&) const = default;
};

// Each plugin's settings under its namespace.
using PluginConfig = std::map<std::string, Json, std::less<>>;

struct ApplicationConfig {
    std::optional<std::string> product_name;
    std::optional<std::string> version;
    std::string identifier;
    AppSection app;
    BuildSection build;
    BundleSection bundle;
    PluginConfig plugins;

    bool operator==(const ApplicationConfig&) const = default;
};

// The window "main": 1440 x 1080, at least 1100 x 700, every other setting at the shell default.
WindowConfig main_window_config();

ApplicationConfig application_config();

}  // namespace quorvel::config
