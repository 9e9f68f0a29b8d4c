// The plugins' manifests: deep-link, dialog, opener, process, store and updater. No process or
// updater plugin exists in the program; their manifests are data only and nothing of them is
// granted.
#include "acl/manifest_builder.hpp"
#include "acl/manifests.hpp"

namespace quorvel::acl {

namespace {

// The URLs the opener may hand to the system: its only scope permission, with no deny partner.
Permission allow_default_urls() {
    Permission permission;
    permission.identifier = "allow-default-urls";
    permission.scope.allow =
        std::vector<Json>{Json{{"url", "mailto:*"}}, Json{{"url", "tel:*"}},
                          Json{{"url", "http://*"}}, Json{{"url", "https://*"}}};
    return permission;
}

}  // namespace

KeyedMap<PermissionManifest> plugin_manifests() {
    KeyedMap<PermissionManifest> manifests;

    manifests.emplace("deep-link",
                      command_manifest({"get_current", "is_registered", "register", "unregister"},
                                       {"get_current"}));

    manifests.emplace("dialog", command_manifest({"ask", "confirm", "message", "open", "save"},
                                                 {"ask", "confirm", "message", "save", "open"}));

    auto opener = command_manifest({"open_path", "open_url", "reveal_item_in_dir"},
                                   {"open_url", "reveal_item_in_dir"});
    add(opener, allow_default_urls());
    opener.default_set->permissions.push_back("allow-default-urls");
    manifests.emplace("opener", std::move(opener));

    manifests.emplace("process", command_manifest({"exit", "restart"}, {"exit", "restart"}));

    manifests.emplace(
        "store",
        command_manifest({"clear", "delete", "entries", "get", "get_store", "has", "keys", "length",
                          "load", "reload", "reset", "save", "set", "values"},
                         {"load", "get_store", "set", "get", "has", "delete", "clear", "reset",
                          "keys", "values", "entries", "length", "reload", "save"}));

    manifests.emplace("updater",
                      command_manifest({"check", "download", "download_and_install", "install"},
                                       {"check", "download", "install", "download_and_install"}));
    return manifests;
}

}  // namespace quorvel::acl
