// AppContext: everything the shell needs before the first window opens, as one record built from
// constants at start-up and owned by the shell for the rest of the process.
//
// It sits with the access-control tables because it holds them beside the configuration; nothing
// in it is read from a file, the environment or an argument besides the asset table.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "acl/tables.hpp"
#include "config/app_config.hpp"
#include "config/embedded_assets.hpp"
#include "config/package_info.hpp"
#include "config/window_icon.hpp"

namespace quorvel::acl {

struct AppContext {
    config::ApplicationConfig config;
    // Owned in a block of its own so the record can move without moving the table.
    std::unique_ptr<config::EmbeddedAssetTable> assets;
    std::optional<config::WindowIcon> default_window_icon;
    std::optional<std::vector<std::uint8_t>> app_icon;  // absent
    config::PackageInfo package_info;
    AccessControlTables access_control;
    std::optional<std::vector<std::string>> plugin_global_scripts;  // absent
};

// Builds the context around the asset table, which is moved in unchanged. Cannot fail on the
// built-in values. The start-up calls it once, on a thread with an 8 MiB stack.
AppContext generate_app_context(config::EmbeddedAssetTable assets);

}  // namespace quorvel::acl
