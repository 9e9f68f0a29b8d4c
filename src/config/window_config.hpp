// The description of one window, as the shell creates it. Every member holds the shell's default
// unless the application sets it (see main_window_config()).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "util/json.hpp"

namespace quorvel::config {

// Where a window's page comes from: a file of the embedded front end, or an outside address.
struct WindowUrl {
    enum class Kind { App, External };
    // The two defaults belong together: code that switches to External must set the value too,
    // since "index.html" names an App page.
    Kind kind = Kind::App;
    std::string value = "index.html";

    bool operator==(const WindowUrl&) const = default;
};

enum class Theme { Light, Dark };
enum class TitleBarStyle { Visible, Transparent, Overlay };
enum class ScrollBarStyle { Default, FluentOverlay };
enum class BackgroundThrottling { Disabled, Suspend, Throttle };

struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color&) const = default;
};

struct LogicalPosition {
    double x = 0, y = 0;
    bool operator==(const LogicalPosition&) const = default;
};

// An empty optional means "not set", which differs from a set 0 or a set empty string, and
// equality keeps that difference. This is an aggregate, so designated initializers must follow the
// member order and moving a member can break them.
struct WindowConfig {
    std::string label;
    WindowUrl url;
    std::string title;
    double width = 800;
    double height = 600;
    std::optional<double> min_width;
    std::optional<double> min_height;
    std::optional<double> x;
    std::optional<double> y;
    std::optional<double> max_width;
    std::optional<double> max_height;
    bool create = true;
    bool center = false;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    bool fullscreen = false;
    bool maximized = false;
    bool transparent = false;
    bool focus = true;
    bool focusable = true;
    bool visible = true;
    bool decorations = true;
    bool shadow = true;
    bool always_on_bottom = false;
    bool always_on_top = false;
    bool visible_on_all_workspaces = false;
    bool content_protected = false;
    bool skip_taskbar = false;
    bool drag_drop_enabled = true;
    std::optional<std::string> user_agent;
    std::optional<std::string> window_classname;
    std::optional<std::string> parent;
    std::optional<std::string> proxy_url;
    std::optional<std::string> data_directory;
    // Exactly 16 bytes when set; an array of zeros still counts as set.
    std::optional<std::array<std::uint8_t, 16>> data_store_identifier;
    std::optional<std::string> tabbing_identifier;
    std::optional<std::string> additional_browser_args;
    // Theme has no value for "no choice", so the empty optional stands for it.
    std::optional<Theme> theme;
    TitleBarStyle title_bar_style = TitleBarStyle::Visible;
    // One optional around the pair: both coordinates are set or neither is.
    std::optional<LogicalPosition> traffic_light_position;
    bool hidden_title = false;
    bool accept_first_mouse = false;
    // Free-form Json, so the compiler does not check its shape here.
    std::optional<Json> window_effects;
    std::optional<Color> background_color;
    std::optional<BackgroundThrottling> background_throttling;
    std::optional<Json> prevent_overflow;
    // Three states: unset, false and true. A bare test of the optional is also true for a set
    // false, so read the value inside it.
    std::optional<bool> devtools;
    bool incognito = false;
    bool zoom_hotkeys_enabled = false;
    bool browser_extensions_enabled = false;
    bool use_https_scheme = false;
    bool disable_input_accessory_view = false;
    bool javascript_disabled = false;
    bool allow_link_preview = true;
    ScrollBarStyle scroll_bar_style = ScrollBarStyle::Default;

    // Compares every member, so a new one joins in by itself but needs an equality of its own, as
    // Json does here. Doubles compare exactly, and a NaN makes a config unequal even to its copy.
    bool operator==(const WindowConfig&) const = default;
};

}  // namespace quorvel::config
