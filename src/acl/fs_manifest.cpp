// The file-system plugin's manifest. Apart from the groups, the three empty permissions and two
// allow permissions that admit more than their own command, every record follows from two lists:
// the commands, and the directory families with their path variables.
#include <array>
#include <span>

#include "acl/manifest_builder.hpp"
#include "acl/manifests.hpp"

namespace quorvel::acl {

namespace {

// Commands keep their underscores because derive_grants builds call keys from them, while
// permission ids use hyphens: "read_dir" gives "allow-read-dir" and "deny-read-dir". A new command
// needs the array size raised and joins no group until add_groups names it.
constexpr std::array<std::string_view, 25> COMMANDS = {"copy_file",
                                                       "create",
                                                       "exists",
                                                       "fstat",
                                                       "ftruncate",
                                                       "lstat",
                                                       "mkdir",
                                                       "open",
                                                       "read",
                                                       "read_dir",
                                                       "read_file",
                                                       "read_text_file",
                                                       "read_text_file_lines",
                                                       "read_text_file_lines_next",
                                                       "remove",
                                                       "rename",
                                                       "seek",
                                                       "size",
                                                       "stat",
                                                       "truncate",
                                                       "unwatch",
                                                       "watch",
                                                       "write",
                                                       "write_file",
                                                       "write_text_file"};

// The base-directory families; each one's variable is "$" + the word in upper case.
constexpr std::array<std::string_view, 24> BASE_DIRECTORIES = {
    "appcache", "appconfig", "appdata", "applocaldata", "applog",   "audio",
    "cache",    "config",    "data",    "desktop",      "document", "download",
    "exe",      "font",      "home",    "localdata",    "log",      "picture",
    "public",   "resource",  "runtime", "temp",         "template", "video"};

// The family "app" covers the application's own folders, in this order.
constexpr std::array<std::string_view, 5> APP_FOLDERS = {"$APPCONFIG", "$APPDATA", "$APPLOCALDATA",
                                                         "$APPCACHE", "$APPLOG"};

// Suffixes of the three scope permissions of a family: the folder and its children, the folder
// alone, the folder and everything below it.
enum class Reach { Children, Index, Recursive };

// Shifts each letter from lower to upper case by arithmetic, so a word may hold only a to z; a
// digit or hyphen would turn into another character. "temp" becomes "$TEMP".
std::string variable_of(std::string_view word) {
    std::string variable = "$";
    for (char c : word)
        variable += static_cast<char>(c - 'a' + 'A');
    return variable;
}

// The key must stay "path", the member check_fs_path asks scope_verdict to read; a granted entry
// without it fails the whole check instead of being skipped.
Json path_entry(std::string path) {
    return Json{{"path", std::move(path)}};
}

// The result carries scope entries and no commands, so granting it alone opens no command;
// derive_grants only adds its entries to the global scope of "fs".
Permission scope_permission(std::string identifier, std::span<const std::string> folders,
                            Reach reach) {
    std::vector<Json> entries;
    for (const auto& folder : folders) {
        entries.push_back(path_entry(folder));
        // In path mode "*" stops at a slash and "**" crosses it; Index takes neither branch and
        // keeps the single entry.
        if (reach == Reach::Children)
            entries.push_back(path_entry(folder + "/*"));
        else if (reach == Reach::Recursive)
            entries.push_back(path_entry(folder + "/**"));
    }
    Permission permission;
    permission.identifier = std::move(identifier);
    permission.scope.allow = std::move(entries);
    return permission;
}

// One call adds nine records: three scope permissions and six sets that pair a command group with
// a scope. Members are plain names, looked up when a grant is expanded, so groups and families may
// be added in either order.
void add_family(PermissionManifest& manifest, std::string_view word,
                const std::vector<std::string>& folders) {
    std::string scope = "scope-" + std::string(word);
    add(manifest, scope_permission(scope, folders, Reach::Children));
    add(manifest, scope_permission(scope + "-index", folders, Reach::Index));
    add(manifest, scope_permission(scope + "-recursive", folders, Reach::Recursive));

    std::string allow = "allow-" + std::string(word);
    // The plain meta set covers the folder alone, the plain read and write sets also its children:
    // "allow-temp-meta" holds "scope-temp-index", "allow-temp-read" holds "scope-temp".
    add(manifest, make_set(allow + "-meta", {"read-meta", scope + "-index"}));
    add(manifest, make_set(allow + "-meta-recursive", {"read-meta", scope + "-recursive"}));
    add(manifest, make_set(allow + "-read", {"read-all", scope}));
    add(manifest, make_set(allow + "-read-recursive", {"read-all", scope + "-recursive"}));
    add(manifest, make_set(allow + "-write", {"write-all", scope}));
    add(manifest, make_set(allow + "-write-recursive", {"write-all", scope + "-recursive"}));
}

void add_groups(PermissionManifest& manifest) {
    add(manifest, allowing("read-all", {"read_dir", "read_file", "read", "open", "read_text_file",
                                        "read_text_file_lines", "read_text_file_lines_next", "seek",
                                        "stat", "lstat", "fstat", "exists", "watch", "unwatch"}));
    add(manifest, allowing("read-dirs", {"read_dir", "stat", "lstat", "fstat", "exists"}));
    add(manifest, allowing("read-files", {"read_file", "read", "open", "read_text_file",
                                          "read_text_file_lines", "read_text_file_lines_next",
                                          "seek", "stat", "lstat", "fstat", "exists"}));
    // This is read-dirs plus size, which no other group lists, so a set built on read-all does not
    // admit size.
    add(manifest, allowing("read-meta", {"read_dir", "stat", "lstat", "fstat", "exists", "size"}));
    add(manifest,
        allowing("write-all", {"mkdir", "create", "copy_file", "remove", "rename", "truncate",
                               "ftruncate", "write", "write_file", "write_text_file"}));
    // The same list as write-all without mkdir; keep the two in step when a write command is
    // added.
    add(manifest, allowing("write-files", {"create", "copy_file", "remove", "rename", "truncate",
                                           "ftruncate", "write", "write_file", "write_text_file"}));
    // These two name the scope permissions as command strings; the path entries stay with the
    // scope permissions themselves.
    add(manifest, allowing("create-app-specific-dirs", {"mkdir", "scope-app-index"}));
    add(manifest, allowing("read-app-specific-dirs-recursive",
                           {"read_dir", "read_file", "read_text_file", "read_text_file_lines",
                            "read_text_file_lines_next", "exists", "scope-app-recursive"}));
}

}  // namespace

KeyedMap<PermissionManifest> fs_manifests() {
    PermissionManifest fs;
    // Must run before the two wider records below: add replaces a record with the same identifier,
    // so the other order would put the single-command versions back.
    for (auto command : COMMANDS) {
        add(fs, allowing(allow_id(command), {std::string(command)}));
        add(fs, denying(deny_id(command), {std::string(command)}));
    }
    // Two allow permissions admit more than their own command; their deny partners do not.
    add(fs, allowing("allow-read-text-file-lines",
                     {"read_text_file_lines", "read_text_file_lines_next"}));
    // Granting this one id yields three call keys: "plugin:fs|write_file", "plugin:fs|open" and
    // "plugin:fs|write".
    add(fs, allowing("allow-write-file", {"write_file", "open", "write"}));

    add_groups(fs);
    // These records grant nothing, but they must exist: expand fails on a name it cannot find, and
    // "deny-default" below lists the first two.
    for (const char* empty : {"deny-webview-data-linux", "deny-webview-data-windows", "scope"})
        add(fs, allowing(empty, {}));

    // The one family with several folders: "scope-app" gets 5 x 2 = 10 entries, "scope-app-index"
    // 5. With the 24 families below that makes 25 x 9 = 225 records.
    add_family(fs, "app", std::vector<std::string>(APP_FOLDERS.begin(), APP_FOLDERS.end()));
    for (auto word : BASE_DIRECTORIES)
        add_family(fs, word, {variable_of(word)});

    add(fs, make_set("deny-default", {"deny-webview-data-linux", "deny-webview-data-windows"}));
    // Its members bring commands but no scope entries: mkdir and a list of read commands. Writing
    // files takes separate grants such as "allow-write-file".
    fs.default_set = make_set("default", {"create-app-specific-dirs",
                                          "read-app-specific-dirs-recursive", "deny-default"});

    KeyedMap<PermissionManifest> manifests;
    // This key is the namespace in call keys and scope lookups, so it must match the "fs" in
    // GRANT_SOURCES and check_fs_path.
    manifests.emplace("fs", std::move(fs));
    return manifests;
}

}  // namespace quorvel::acl
