/*
 * Holds the grants derived from the built-in tables to a list written out by hand, so that a
 * change in what is granted has to be made in two places. The first three tests read one shared
 * copy of the tables: its allowed keys, the grant under each key, and the scopes of whole
 * namespaces. The last two call command_key and derive_grants directly, the latter on a private
 * copy that can be changed without affecting the shared one.
 */
#include <gtest/gtest.h>

#include <set>

#include "acl/grants.hpp"

namespace quorvel::acl {
namespace {

// The granted command keys, written out by namespace, to hold the derivation to.
const std::map<std::string, std::vector<std::string>> GRANTED_BY_NAMESPACE = {
    {"app",
     {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "shell_version",
      "version"}},
    {"deep-link", {"get_current"}},
    {"dialog", {"ask", "confirm", "message", "open", "save"}},
    {"event", {"emit", "emit_to", "listen", "unlisten"}},
    {"fs",
     {"exists", "mkdir", "open", "read_dir", "read_file", "read_text_file", "read_text_file_lines",
      "read_text_file_lines_next", "remove", "scope-app-index", "scope-app-recursive", "write",
      "write_file"}},
    {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
    {"menu",
     {"append",
      "create_default",
      "get",
      "insert",
      "is_checked",
      "is_enabled",
      "items",
      "new",
      "popup",
      "prepend",
      "remove",
      "remove_at",
      "set_accelerator",
      "set_as_app_menu",
      "set_as_help_menu_for_nsapp",
      "set_as_window_menu",
      "set_as_windows_menu_for_nsapp",
      "set_checked",
      "set_enabled",
      "set_icon",
      "set_text",
      "text"}},
    {"opener", {"open_url", "reveal_item_in_dir"}},
    {"path",
     {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
      "resolve_directory"}},
    {"resources", {"close"}},
    {"store", {"get", "load", "save", "set"}},
    {"tray",
     {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
      "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip",
      "set_visible"}},
    {"webview",
     {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
    {"window",
     {"available_monitors",
      "current_monitor",
      "cursor_position",
      "get_all_windows",
      "inner_position",
      "inner_size",
      "internal_toggle_maximize",
      "is_always_on_top",
      "is_closable",
      "is_decorated",
      "is_enabled",
      "is_focused",
      "is_fullscreen",
      "is_maximizable",
      "is_maximized",
      "is_minimizable",
      "is_minimized",
      "is_resizable",
      "is_visible",
      "monitor_from_point",
      "outer_position",
      "outer_size",
      "primary_monitor",
      "scale_factor",
      "theme",
      "title"}},
};

// Built on the first call and shared from then on. It is handed out as const, so a test that has
// to alter the tables copies them first.
const AccessControlTables& tables() {
    static const AccessControlTables built = built_in_tables();
    return built;
}

TEST(Grants, DerivedKeysAreExactlyTheWrittenOutOnes) {
    std::vector<std::string> expected;
    for (const auto& [ns, commands] : GRANTED_BY_NAMESPACE) {
        // A list out of order is reported here under its namespace. The comparison at the end
        // would not notice it, because the joined keys are sorted again.
        EXPECT_TRUE(std::is_sorted(commands.begin(), commands.end())) << ns;
        for (const auto& command : commands)
            expected.push_back("plugin:" + ns + "|" + command);
    }
    // Namespace order and key order can differ, since the `|` takes part in the comparison: `a`
    // sorts before `a-b`, but `plugin:a-b|x` sorts before `plugin:a|x`.
    std::sort(expected.begin(), expected.end());
    // Pins the size of the list itself. Without it, a key dropped from both the list and the
    // tables would go unnoticed.
    ASSERT_EQ(expected.size(), 113u);

    // The keys are kept in the table's own iteration order and are not sorted, so the equality
    // below also requires that order to be ascending.
    std::vector<std::string> derived;
    for (const auto& [key, grants] : tables().allowed)
        derived.push_back(key);
    EXPECT_EQ(derived, expected);
}

TEST(Grants, EveryKeyHasOneGrantForTheMainWindowsOwnPage) {
    // No scope id, the window `main`, no webviews and a local context. Comparing with a vector of
    // one means that a second grant under a key fails too, even an identical one.
    const CommandGrant expected{std::nullopt, {"main"}, {}, GrantContext::local()};
    for (const auto& [key, grants] : tables().allowed)
        EXPECT_EQ(grants, std::vector<CommandGrant>{expected}) << key;
    EXPECT_TRUE(tables().denied.empty());
    EXPECT_TRUE(tables().command_scopes.empty());
    EXPECT_FALSE(tables().checks_app_commands);
}

TEST(Grants, GlobalScopesAreTheEmptyFsScopeAndTheOpenersUrls) {
    ASSERT_EQ(tables().global_scopes.size(), 2u);
    const auto* fs = tables().global_scope("fs");
    // The fs scope must be present although both of its lists are empty. That differs from having
    // no scope, which gives the null checked for `dialog` below.
    ASSERT_TRUE(fs);
    EXPECT_TRUE(fs->allow.empty());
    EXPECT_TRUE(fs->deny.empty());

    const auto* opener = tables().global_scope("opener");
    ASSERT_TRUE(opener);
    // Comparing the dumped text fixes the order of the four entries as well as their content.
    EXPECT_EQ(Json(opener->allow).dump(),
              R"([{"url":"mailto:*"},{"url":"tel:*"},{"url":"http://*"},{"url":"https://*"}])");
    EXPECT_TRUE(opener->deny.empty());

    EXPECT_FALSE(tables().global_scope("dialog"));
    EXPECT_FALSE(tables().command_scope(0));
}

TEST(Grants, CommandKeysDropTheShellsCorePrefix) {
    // The prefix dropped is `core:` with its colon, so the bare namespace `core` in the last case
    // keeps its name.
    EXPECT_EQ(command_key("core:app", "version"), "plugin:app|version");
    EXPECT_EQ(command_key("dialog", "open"), "plugin:dialog|open");
    EXPECT_EQ(command_key("core", "x"), "plugin:core|x");
}

TEST(Grants, ASourceNamingNothingIsRefused) {
    AccessControlTables custom = tables();
    // The copy keeps the manifests, where names are looked up, and starts with no allowed grants.
    custom.allowed.clear();
    const GrantSource unknown[] = {{"dialog", "allow-nothing"}};
    auto result = derive_grants(custom, unknown);
    ASSERT_TRUE(result.is_error());
    EXPECT_EQ(result.error(), "unknown permission dialog:allow-nothing");

    // A set that names itself ends instead of recursing for ever.
    custom.manifests["dialog"].permission_sets["loop"] = PermissionSet{"loop", "", {"loop"}};
    // Expanding `loop` leads only back to `loop` and never reaches a permission, so it has to end
    // in an error rather than in an empty success.
    const GrantSource looping[] = {{"dialog", "loop"}};
    EXPECT_TRUE(derive_grants(custom, looping).is_error());
}

}  // namespace
}  // namespace quorvel::acl
