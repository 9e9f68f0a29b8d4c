/*
 * Checks the built-in manifests from three sides: how many records each holds, what selected
 * permissions and sets contain, and what follows from granting them. Lookups and the `admitted`
 * helper use one shared copy of the tables, so they show what the built-in grants allow.
 * `expanded` instead derives grants from a single name into otherwise empty tables, which shows
 * the effect of that name alone, whether or not the built-in grants include it.
 */
#include <gtest/gtest.h>

#include "acl/command_check.hpp"
#include "acl/grants.hpp"

namespace quorvel::acl {
namespace {

// The one instance that the helpers and tests below read. `expanded` copies the manifests out of
// it instead of deriving into it, so no test changes what another sees.
const AccessControlTables& tables() {
    static const AccessControlTables built = built_in_tables();
    return built;
}

// Asks as `main` in both of the request's last two fields. The reason for a refusal is dropped, so
// an unknown key and a known but ungranted one both read as false.
bool admitted(std::string_view key) {
    return !check_command(tables(), {key, "main", "main"}).is_error();
}

// A namespace without a default set gives an empty list rather than a failure. Callers that use
// front(), back() or an index on the result therefore need a namespace whose default set has
// members.
std::vector<std::string> default_members(std::string_view ns) {
    const auto* set = tables().find_permission_set(ns, "default");
    return set ? set->permissions : std::vector<std::string>{};
}

// What granting one permission or set of `ns` would admit and which scope entries it would bring.
AccessControlTables expanded(std::string_view ns, std::string_view identifier) {
    // Only the manifests are carried over. Grants and scopes start empty, so whatever the result
    // holds was brought by this one source.
    AccessControlTables custom;
    custom.manifests = tables().manifests;
    const GrantSource source[] = {{ns, identifier}};
    // The name has to resolve, because this helper has no way to hand an error back to the test.
    MUST(derive_grants(custom, source));
    return custom;
}

// Returns the keys in the table's iteration order. The tests compare them with lists written in
// byte order, so a change in that order fails as well.
std::vector<std::string> keys_of(const AccessControlTables& custom) {
    std::vector<std::string> keys;
    for (const auto& [key, grants] : custom.allowed)
        keys.push_back(key);
    return keys;
}

TEST(Manifests, CountsOfManifestsPermissionsAndSets) {
    // One row for each manifest, in the order the map yields them, because the loop below advances
    // an iterator in step with the rows. `sets` leaves out the default set, which is why a
    // namespace can have 0 sets and still have default members. The opener's 7 permissions are an
    // odd number because `allow-default-urls` has no deny partner.
    struct Count {
        const char* ns;
        std::size_t permissions, sets, default_members;
    } counts[] = {
        {"core", 0, 0, 9},           {"core:app", 28, 0, 7},   {"core:event", 8, 0, 4},
        {"core:image", 10, 0, 5},    {"core:menu", 44, 0, 22}, {"core:path", 16, 0, 8},
        {"core:resources", 2, 0, 1}, {"core:tray", 22, 0, 11}, {"core:webview", 36, 0, 4},
        {"core:window", 152, 0, 26}, {"deep-link", 8, 0, 1},   {"dialog", 10, 0, 5},
        {"fs", 136, 151, 3},         {"opener", 7, 0, 3},      {"process", 4, 0, 2},
        {"store", 28, 0, 14},        {"updater", 8, 0, 4},
    };
    // Has to stop the test on a mismatch: with fewer manifests than rows, the iterator would run
    // past the end.
    ASSERT_EQ(tables().manifests.size(), 17u);
    auto it = tables().manifests.begin();
    std::size_t permissions = 0, sets = 0;
    for (const auto& count : counts) {
        SCOPED_TRACE(count.ns);
        // Stops at the first misplaced name, since every later row would then be compared with the
        // wrong manifest.
        ASSERT_EQ(it->first, count.ns);  // byte order of the namespace keys
        const auto& manifest = it->second;
        EXPECT_EQ(manifest.permissions.size(), count.permissions);
        EXPECT_EQ(manifest.permission_sets.size(), count.sets);
        ASSERT_TRUE(manifest.default_set);
        EXPECT_EQ(manifest.default_set->identifier, "default");
        EXPECT_EQ(manifest.default_set->description, "");
        EXPECT_EQ(manifest.default_set->permissions.size(), count.default_members);
        EXPECT_FALSE(manifest.global_scope_schema);
        // The default set is looked up as `default`; the name `default-set` must find nothing.
        EXPECT_FALSE(tables().find_permission_set(count.ns, "default-set"));
        permissions += manifest.permissions.size();
        sets += manifest.permission_sets.size();
        ++it;
    }
    // Totals of the columns above. All 151 sets belong to fs, the one row with a count other than
    // 0 there.
    EXPECT_EQ(permissions, 519u);
    EXPECT_EQ(sets, 151u);
}

TEST(Manifests, EveryRecordIsStoredUnderItsIdentifierAndSaysNoMoreThanItMust) {
    for (const auto& [ns, manifest] : tables().manifests) {
        for (const auto& [id, permission] : manifest.permissions) {
            SCOPED_TRACE(ns + " " + id);
            // The text dump prints the identifier and not the map key, so a record filed under the
            // wrong key would not show up there.
            EXPECT_EQ(permission.identifier, id);
            EXPECT_FALSE(permission.version);
            EXPECT_FALSE(permission.description);
            EXPECT_FALSE(permission.platforms);
            EXPECT_FALSE(permission.scope.deny);
            // A deny permission must not allow anything. It need not deny a command either:
            // `deny-webview-data-linux` in fs has both lists empty, so an empty deny list is not
            // treated as an error here.
            if (id.starts_with("deny-")) {
                EXPECT_TRUE(permission.commands.allow.empty());
            }
        }
        for (const auto& [id, set] : manifest.permission_sets) {
            EXPECT_EQ(set.identifier, id);
            // A set's description is a plain string that cannot be absent, unlike a permission's,
            // so empty is the least it can say.
            EXPECT_EQ(set.description, "");
        }
    }
}

TEST(Manifests, CoreNamespaces) {
    // The members of `core` carry their namespace because they point to the default sets of other
    // manifests, while the lists further down use bare names from their own manifest. Order counts
    // in these comparisons.
    EXPECT_EQ(default_members("core"),
              (std::vector<std::string>{
                  "core:path:default", "core:event:default", "core:window:default",
                  "core:webview:default", "core:app:default", "core:image:default",
                  "core:resources:default", "core:menu:default", "core:tray:default"}));
    // `core` only gathers other sets and has no permissions of its own. `allow-version` is found
    // under `core:app`.
    EXPECT_FALSE(tables().find_permission("core", "allow-version"));
    EXPECT_EQ(default_members("core:app"),
              (std::vector<std::string>{"allow-version", "allow-name", "allow-shell-version",
                                        "allow-identifier", "allow-bundle-type",
                                        "allow-register-listener", "allow-remove-listener"}));
    EXPECT_EQ(default_members("core:path").front(), "allow-resolve-directory");
    EXPECT_EQ(default_members("core:event"),
              (std::vector<std::string>{"allow-listen", "allow-unlisten", "allow-emit",
                                        "allow-emit-to"}));

    // A deny permission names its command in the deny list and leaves the allow list empty, rather
    // than listing it in both.
    const auto* deny_listen = tables().find_permission("core:event", "deny-listen");
    ASSERT_TRUE(deny_listen);
    EXPECT_TRUE(deny_listen->commands.allow.empty());
    EXPECT_EQ(deny_listen->commands.deny, std::vector<std::string>{"listen"});
    // Identifiers are written with hyphens and commands with underscores: the permission
    // `allow-emit-to` stands for the command `emit_to`. A name that mixes the two forms finds
    // nothing.
    EXPECT_FALSE(tables().find_permission("core:event", "allow-emit_to"));
    EXPECT_TRUE(tables().find_permission("core:app", "allow-set-app-theme"));

    for (auto key : {"plugin:app|version", "plugin:app|name", "plugin:app|bundle_type",
                     "plugin:app|shell_version", "plugin:event|emit_to", "plugin:image|rgba",
                     "plugin:path|resolve_directory", "plugin:resources|close"})
        EXPECT_TRUE(admitted(key)) << key;
    // Being in the manifest grants nothing. `allow-set-app-theme` is found above, yet its command
    // is refused here, and the default set of `core:app` does not list it.
    for (auto key :
         {"plugin:app|app_hide", "plugin:app|set_app_theme", "plugin:app|set_dock_visibility"})
        EXPECT_FALSE(admitted(key)) << key;
}

TEST(Manifests, Plugins) {
    EXPECT_EQ(default_members("dialog"),
              (std::vector<std::string>{"allow-ask", "allow-confirm", "allow-message", "allow-save",
                                        "allow-open"}));
    // These four are the updater's defaults, yet `check` and `download_and_install` are refused
    // below. A default set takes effect only where it is granted.
    EXPECT_EQ(default_members("updater"),
              (std::vector<std::string>{"allow-check", "allow-download", "allow-install",
                                        "allow-download-and-install"}));
    EXPECT_EQ(default_members("opener"),
              (std::vector<std::string>{"allow-open-url", "allow-reveal-item-in-dir",
                                        "allow-default-urls"}));
    // The store's default set is wider than what is granted from it: `allow-get-store` is a
    // member, but `plugin:store|get_store` is among the refused keys below.
    EXPECT_EQ(default_members("store").size(), 14u);
    EXPECT_EQ(default_members("store")[1], "allow-get-store");

    // The opener's scope permission names no command and has no deny partner.
    const auto* urls = tables().find_permission("opener", "allow-default-urls");
    ASSERT_TRUE(urls);
    EXPECT_TRUE(urls->commands.allow.empty());
    EXPECT_TRUE(urls->commands.deny.empty());
    ASSERT_TRUE(urls->scope.allow);
    EXPECT_EQ(urls->scope.allow->size(), 4u);
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(urls->scope.allow->front(), (Json{{"url", "mailto:*"}}));
    EXPECT_FALSE(tables().find_permission("opener", "deny-default-urls"));
    // Granting it succeeds but admits no key, since its effect lies in the scope entries alone.
    EXPECT_TRUE(keys_of(expanded("opener", "allow-default-urls")).empty());

    for (auto key : {"plugin:deep-link|get_current", "plugin:dialog|ask", "plugin:dialog|message",
                     "plugin:opener|reveal_item_in_dir", "plugin:store|load", "plugin:store|set",
                     "plugin:store|save"})
        EXPECT_TRUE(admitted(key)) << key;
    // Covers both kinds of refusal: single commands of namespaces that are partly granted, such as
    // `open_path` beside `reveal_item_in_dir`, and commands of process and updater, from which
    // nothing is granted.
    for (auto key :
         {"plugin:deep-link|register", "plugin:deep-link|unregister",
          "plugin:deep-link|is_registered", "plugin:opener|open_path", "plugin:store|get_store",
          "plugin:store|has", "plugin:store|reload", "plugin:process|exit",
          "plugin:process|restart", "plugin:updater|check", "plugin:updater|download_and_install"})
        EXPECT_FALSE(admitted(key)) << key;
}

TEST(Manifests, WindowWebviewMenuAndTray) {
    EXPECT_EQ(default_members("core:webview"),
              (std::vector<std::string>{"allow-get-all-webviews", "allow-webview-position",
                                        "allow-webview-size", "allow-internal-toggle-devtools"}));
    // Checks the end of the list; together with the 26 members counted earlier this catches a
    // default set that was cut short.
    EXPECT_EQ(default_members("core:window").back(), "allow-internal-toggle-maximize");
    const auto* deny_title = tables().find_permission("core:window", "deny-title");
    ASSERT_TRUE(deny_title);
    EXPECT_EQ(deny_title->commands.deny, std::vector<std::string>{"title"});
    // The same hyphen rule as in the other namespaces: `set_title` is a command name and not part
    // of an identifier.
    EXPECT_FALSE(tables().find_permission("core:window", "allow-set_title"));
    EXPECT_TRUE(tables().find_permission("core:menu", "allow-set-as-windows-menu-for-nsapp"));

    for (auto key : {"plugin:window|title", "plugin:window|is_maximized",
                     "plugin:window|internal_toggle_maximize", "plugin:webview|webview_size",
                     "plugin:menu|set_as_windows_menu_for_nsapp",
                     "plugin:menu|set_as_help_menu_for_nsapp", "plugin:tray|set_temp_dir_path"})
        EXPECT_TRUE(admitted(key)) << key;
    // Keys are matched whole, so near names do not help: `internal_toggle_maximize` is admitted
    // above while `toggle_maximize` is refused here.
    for (auto key : {"plugin:window|set_title", "plugin:window|toggle_maximize",
                     "plugin:window|close", "plugin:window|start_dragging",
                     "plugin:webview|set_webview_size", "plugin:webview|print"})
        EXPECT_FALSE(admitted(key)) << key;
}

TEST(Manifests, FileSystemExceptions) {
    // Permissions whose command lists do not follow the pattern of one identifier for one command.
    // Allowing `write-file` also allows `open` and `write`, but denying it denies `write_file`
    // alone, so the pair are not mirror images. `read-text-file-lines` has the same asymmetry with
    // its `_next` command. `create-app-specific-dirs` lists `scope-app-index` among its commands,
    // which is why that name later appears as a granted key.
    struct Case {
        const char* id;
        std::vector<std::string> allow, deny;
    } cases[] = {
        {"allow-write-file", {"write_file", "open", "write"}, {}},
        {"deny-write-file", {}, {"write_file"}},
        {"allow-open", {"open"}, {}},
        {"allow-read-text-file-lines", {"read_text_file_lines", "read_text_file_lines_next"}, {}},
        {"allow-read-text-file-lines-next", {"read_text_file_lines_next"}, {}},
        {"deny-read-text-file-lines", {}, {"read_text_file_lines"}},
        {"allow-copy-file", {"copy_file"}, {}},
        {"create-app-specific-dirs", {"mkdir", "scope-app-index"}, {}},
        {"read-meta", {"read_dir", "stat", "lstat", "fstat", "exists", "size"}, {}},
        {"scope", {}, {}},
        {"deny-webview-data-linux", {}, {}},
    };
    for (const auto& c : cases) {
        const auto* permission = tables().find_permission("fs", c.id);
        // Stops the test when the record is missing, because the next lines read through the
        // pointer.
        ASSERT_TRUE(permission) << c.id;
        EXPECT_EQ(permission->commands.allow, c.allow) << c.id;
        EXPECT_EQ(permission->commands.deny, c.deny) << c.id;
        // None of these brings any path, not even the one called `scope`. Paths come from the
        // scope families tested below.
        EXPECT_FALSE(permission->scope.allow) << c.id;
    }
    // `scope-app` exists as a permission and is read as one in the next test, so looking it up as
    // a set must fail.
    EXPECT_FALSE(tables().find_permission_set("fs", "scope-app"));
    EXPECT_EQ(tables().find_permission_set("fs", "deny-default")->permissions,
              (std::vector<std::string>{"deny-webview-data-linux", "deny-webview-data-windows"}));
    EXPECT_EQ(tables().find_permission_set("fs", "allow-temp-write-recursive")->permissions,
              (std::vector<std::string>{"write-all", "scope-temp-recursive"}));
}

TEST(Manifests, FileSystemScopeFamilies) {
    // Needs an existing permission that has an allow scope, since both are read without a check.
    // An entry without a `path` text throws and so fails the test.
    auto paths = [](std::string_view id) {
        std::vector<std::string> out;
        for (const auto& entry : *tables().find_permission("fs", id)->scope.allow)
            out.push_back(entry.at("path").get<std::string>());
        return out;
    };
    EXPECT_EQ(paths("scope-app-index"),
              (std::vector<std::string>{"$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE",
                                        "$APPLOG"}));
    auto app = paths("scope-app");
    ASSERT_EQ(app.size(), 10u);
    EXPECT_EQ(app[0], "$APPCONFIG");
    EXPECT_EQ(app[1], "$APPCONFIG/*");
    EXPECT_EQ(app[9], "$APPLOG/*");
    EXPECT_EQ(paths("scope-appdata-index"), std::vector<std::string>{"$APPDATA"});
    EXPECT_EQ(paths("scope-download-recursive"),
              (std::vector<std::string>{"$DOWNLOAD", "$DOWNLOAD/**"}));

    // Counts permissions and paths separately, so an entry lost from one family changes the second
    // total even when the first stays the same. Permissions without an allow scope are left out of
    // both.
    std::size_t scope_permissions = 0, entries = 0;
    for (const auto& [id, permission] : tables().find_manifest("fs")->permissions) {
        if (permission.scope.allow) {
            ++scope_permissions;
            entries += permission.scope.allow->size();
        }
    }
    EXPECT_EQ(scope_permissions, 75u);
    EXPECT_EQ(entries, 145u);
}

TEST(Manifests, FileSystemSetsExpand) {
    // The three members of the default set unfold to nine keys. Two of them, `scope-app-index` and
    // `scope-app-recursive`, are names of scopes that come out as command keys.
    auto defaults = expanded("fs", "default");
    EXPECT_EQ(keys_of(defaults),
              (std::vector<std::string>{
                  "plugin:fs|exists", "plugin:fs|mkdir", "plugin:fs|read_dir",
                  "plugin:fs|read_file", "plugin:fs|read_text_file",
                  "plugin:fs|read_text_file_lines", "plugin:fs|read_text_file_lines_next",
                  "plugin:fs|scope-app-index", "plugin:fs|scope-app-recursive"}));
    EXPECT_TRUE(defaults.denied.empty());
    // Those scope-like keys bring no paths, so the fs scope is present but has nothing in it.
    EXPECT_TRUE(defaults.global_scope("fs")->allow.empty());

    // Here paths do arrive: ten entries, as many as `scope-app` holds.
    auto app_read = expanded("fs", "allow-app-read");
    EXPECT_EQ(app_read.allowed.size(), 14u);
    EXPECT_EQ(app_read.global_scope("fs")->allow.size(), 10u);

    // Six keys, the number of commands in `read-meta`, and a single path without a wildcard.
    auto exe_meta = expanded("fs", "allow-exe-meta");
    EXPECT_EQ(exe_meta.allowed.size(), 6u);
    EXPECT_EQ(Json(exe_meta.global_scope("fs")->allow).dump(), R"([{"path":"$EXE"}])");

    // Its two members name no command, so granting the set succeeds and leaves both key tables
    // empty.
    auto deny_default = expanded("fs", "deny-default");
    EXPECT_TRUE(deny_default.allowed.empty());
    EXPECT_TRUE(deny_default.denied.empty());
}

}  // namespace
}  // namespace quorvel::acl
