// The seventeen built-in permission manifests, by namespace key.
#pragma once

#include "acl/tables.hpp"

namespace quorvel::acl {

// The version of the application shell itself (`version` answers the application's own).
inline constexpr std::string_view SHELL_VERSION_COMMAND = "shell_version";

// "core" and the shell's app, event, image, path and resources namespaces.
KeyedMap<PermissionManifest> core_manifests();
// The plugins deep-link, dialog, opener, process, store and updater.
KeyedMap<PermissionManifest> plugin_manifests();
// The shell's menu, tray, webview and window namespaces.
KeyedMap<PermissionManifest> window_manifests();
// The file-system plugin "fs".
KeyedMap<PermissionManifest> fs_manifests();

// All of the above in one map.
KeyedMap<PermissionManifest> built_in_manifests();

}  // namespace quorvel::acl
