// The umbrella "core" manifest and the shell's app, event, image, path and resources namespaces.
#include "acl/manifest_builder.hpp"
#include "acl/manifests.hpp"

namespace quorvel::acl {

// The map is keyed by namespace, and each command_manifest call takes two lists. The first names
// the namespace's commands and the second repeats some or all of them, so a new name in the second
// belongs in the first as well.
KeyedMap<PermissionManifest> core_manifests() {
    KeyedMap<PermissionManifest> manifests;

    // No commands of its own: its default set gathers the namespaces' default sets.
    PermissionManifest core;
    // These entries refer to other sets by text. The window, webview, menu and tray namespaces get
    // no manifest in this function, so its map alone cannot resolve the whole set.
    core.default_set =
        make_set("default", {"core:path:default", "core:event:default", "core:window:default",
                             "core:webview:default", "core:app:default", "core:image:default",
                             "core:resources:default", "core:menu:default", "core:tray:default"});
    manifests.emplace("core", std::move(core));

    // Here the second list is a true subset, 7 of 14 commands. It leaves out those that hide or
    // show the app, set its theme or dock visibility, fetch the default icon, or deal with data
    // stores.
    manifests.emplace(
        "core:app",
        command_manifest({"app_hide", "app_show", "bundle_type", "default_window_icon",
                          "fetch_data_store_identifiers", "identifier", "name", "register_listener",
                          "remove_data_store", "remove_listener", "set_app_theme",
                          "set_dock_visibility", "version", SHELL_VERSION_COMMAND},
                         {"version", "name", SHELL_VERSION_COMMAND, "identifier", "bundle_type",
                          "register_listener", "remove_listener"}));

    manifests.emplace("core:event", command_manifest({"emit", "emit_to", "listen", "unlisten"},
                                                     {"listen", "unlisten", "emit", "emit_to"}));

    manifests.emplace("core:image",
                      command_manifest({"from_bytes", "from_path", "new", "rgba", "size"},
                                       {"new", "from_bytes", "from_path", "rgba", "size"}));

    // Both lists hold the same eight commands, only in a different order.
    manifests.emplace("core:path",
                      command_manifest({"basename", "dirname", "extname", "is_absolute", "join",
                                        "normalize", "resolve", "resolve_directory"},
                                       {"resolve_directory", "resolve", "normalize", "join",
                                        "dirname", "extname", "basename", "is_absolute"}));

    manifests.emplace("core:resources", command_manifest({"close"}, {"close"}));
    return manifests;
}

}  // namespace quorvel::acl
