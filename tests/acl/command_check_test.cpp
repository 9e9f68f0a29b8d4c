/*
 * Checks which commands a window may call, and the pattern matching that such rules use. The first
 * tests run calls against the built-in tables, so they pin what the program really grants; the
 * later ones fill small tables of their own to isolate one rule each: denial, remote origin, or
 * checking of plain names. A call is given as command, window, view and origin, and the result is
 * either the matched grants or a refusal text. The glob cases stand apart and need no tables.
 */
#include <gtest/gtest.h>

#include "acl/command_check.hpp"
#include "acl/glob.hpp"
#include "acl/grants.hpp"

namespace quorvel::acl {
namespace {

// Built on first use and then shared by the tests that need the real grants. It is const, so a
// test that needs other rules fills its own tables and cannot disturb the rest.
const AccessControlTables& tables() {
    static const AccessControlTables built = built_in_tables();
    return built;
}

// App and Plugin are both admissions and differ in the kind the result reports; Refused stands for
// an error.
enum class Expect { App, Plugin, Refused };

TEST(CommandCheck, AdmitsOnlyGrantedKeysFromTheMainWindowsOwnPage) {
    struct Case {
        const char* name;
        const char* window;
        bool remote;
        Expect expect;
    } cases[] = {
        // Plain names go to the dispatcher unchecked, known or not.
        {"get_manuscripts", "main", false, Expect::App},
        {"no_such_command", "main", false, Expect::App},
        {"plugin", "main", false, Expect::App},
        {"get_manuscripts", "other", true, Expect::App},
        // Granted keys, from the main window's own page only.
        {"plugin:dialog|save", "main", false, Expect::Plugin},
        {"plugin:dialog|save", "other", false, Expect::Refused},
        {"plugin:dialog|save", "mainx", false, Expect::Refused},
        {"plugin:dialog|save", "", false, Expect::Refused},
        {"plugin:dialog|save", "main", true, Expect::Refused},
        {"plugin:Dialog|save", "main", false, Expect::Refused},
        {"plugin:dialog|Save", "main", false, Expect::Refused},
        {"plugin:dialog|save ", "main", false, Expect::Refused},
        {"plugin:dialog|open", "main", false, Expect::Plugin},
        {"plugin:dialog|confirm", "main", false, Expect::Plugin},
        {"plugin:event|listen", "main", false, Expect::Plugin},
        {"plugin:event|unlisten", "main", false, Expect::Plugin},
        {"plugin:fs|write_file", "main", false, Expect::Plugin},
        {"plugin:fs|remove", "main", false, Expect::Plugin},
        {"plugin:opener|open_url", "main", false, Expect::Plugin},
        // Keys the page's libraries know but are not granted, and ones that are.
        {"plugin:fs|read", "main", false, Expect::Refused},
        {"plugin:fs|seek", "main", false, Expect::Refused},
        {"plugin:fs|fstat", "main", false, Expect::Refused},
        {"plugin:fs|ftruncate", "main", false, Expect::Refused},
        {"plugin:fs|open", "main", false, Expect::Plugin},
        {"plugin:fs|write", "main", false, Expect::Plugin},
        {"plugin:resources|close", "main", false, Expect::Plugin},
        // The shell's namespaces are called without "core:".
        {"plugin:app|version", "main", false, Expect::Plugin},
        {"plugin:core:app|version", "main", false, Expect::Refused},
        {"plugin:app|app_hide", "main", false, Expect::Refused},
        {"plugin:store|clear", "main", false, Expect::Refused},
        {"plugin:store|get", "main", false, Expect::Plugin},
        {"plugin:process|exit", "main", false, Expect::Refused},
        {"plugin:updater|check", "main", false, Expect::Refused},
        {"plugin:dialog", "main", false, Expect::Refused},
        {"plugin:", "main", false, Expect::Refused},
        // The channel fetch passes without a grant.
        {"plugin:__channel__|fetch", "main", false, Expect::Plugin},
    };
    for (const auto& c : cases) {
        // The remote address matters only in being remote: the same granted key that passes from
        // the local page is expected to fail with it.
        auto origin = c.remote ? CallOrigin::remote("https://evil.example/") : CallOrigin::local();
        // The window's label also serves as the view's label, so a row with "other" offers no
        // "main" under either name.
        auto result = check_command(tables(), {c.name, c.window, c.window, origin});
        SCOPED_TRACE(c.name);
        switch (c.expect) {
            case Expect::App:
                // The assertion has to come before value(), which throws on a Result that holds an
                // error. It also leaves the test at once, so rows after a failing one are not run;
                // the trace above names the row.
                ASSERT_FALSE(result.is_error());
                EXPECT_EQ(result.value().kind, CommandKind::Application);
                break;
            case Expect::Plugin:
                ASSERT_FALSE(result.is_error());
                EXPECT_EQ(result.value().kind, CommandKind::Plugin);
                break;
            case Expect::Refused:
                ASSERT_TRUE(result.is_error());
                // The refusal quotes the key exactly as it was called, with prefix and stray
                // spaces: "plugin:fs|read" gives "Command plugin:fs|read not allowed by ACL".
                EXPECT_EQ(result.error(), "Command " + std::string(c.name) + " not allowed by ACL");
                break;
        }
    }
}

TEST(CommandCheck, SplitsThePluginKeyAndHandsOverTheMatchedGrants) {
    auto result = check_command(tables(), {"plugin:fs|write_file", "main", "main"});
    ASSERT_FALSE(result.is_error());
    const auto& checked = result.value();
    // The key is cut at the colon and the bar: "plugin:fs|write_file" gives "fs" and "write_file".
    EXPECT_EQ(checked.plugin, "fs");
    EXPECT_EQ(checked.command, "write_file");
    ASSERT_EQ(checked.grants.size(), 1u);
    EXPECT_EQ(checked.grants[0].windows, std::vector<std::string>{"main"});
    // The grant carries no scope id, so it names no command scope of its own.
    EXPECT_FALSE(checked.grants[0].scope_id);

    auto app = check_command(tables(), {"plugin:app|version", "main", "main"});
    ASSERT_FALSE(app.is_error());
    EXPECT_EQ(app.value().plugin, "app");
    EXPECT_EQ(app.value().command, "version");
}

TEST(CommandCheck, DeniedKeysWinOverGrantsOfTheSameOrigin) {
    AccessControlTables custom;
    // Both grants would fit the window "main", the second through "*". Only the origin tells them
    // apart, so a check that ignored it would return two grants below instead of one.
    CommandGrant local{std::nullopt, {"main"}, {}, GrantContext::local()};
    CommandGrant remote{std::nullopt, {"*"}, {}, GrantContext::remote("https://docs.example/*")};
    custom.allowed["plugin:x|a"] = {local, remote};
    // The denial repeats the remote grant, so it covers remote pages of that address and leaves
    // local calls alone.
    custom.denied["plugin:x|a"] = {remote};

    // With no origin given the call counts as local. The denial does not fit it, and of the two
    // grants only the local one is handed over.
    auto from_page = check_command(custom, {"plugin:x|a", "main", "w"});
    ASSERT_FALSE(from_page.is_error());
    EXPECT_EQ(from_page.value().grants, std::vector<CommandGrant>{local});
    // This page fits the remote grant and the denial alike, and the denial decides.
    EXPECT_TRUE(check_command(custom, {"plugin:x|a", "main", "w",
                                       CallOrigin::remote("https://docs.example/p")})
                    .is_error());
}

TEST(CommandCheck, RemoteGrantsFitOnlyPagesMatchingTheirPattern) {
    AccessControlTables custom;
    // The window list is empty, so admission rests on the view's label and the page's address. The
    // calls below start from one that fits both and then break one or the other.
    custom.allowed["plugin:x|a"] = {
        {std::nullopt, {}, {"view-?"}, GrantContext::remote("https://docs.example/*")}};
    // The "*" in the address takes "a/b", slash included, and "?" takes the "1".
    EXPECT_FALSE(check_command(custom, {"plugin:x|a", "w", "view-1",
                                        CallOrigin::remote("https://docs.example/a/b")})
                     .is_error());
    // "view-12" has one character more than "view-?" allows.
    EXPECT_TRUE(check_command(custom, {"plugin:x|a", "w", "view-12",
                                       CallOrigin::remote("https://docs.example/a")})
                    .is_error());
    EXPECT_TRUE(check_command(custom, {"plugin:x|a", "w", "view-1",
                                       CallOrigin::remote("https://other.example/")})
                    .is_error());
    // The label fits, but a local call does not satisfy a remote grant.
    EXPECT_TRUE(check_command(custom, {"plugin:x|a", "w", "view-1"}).is_error());
}

TEST(CommandCheck, AppCommandsAreCheckedOnlyWhenTheTablesSaySo) {
    AccessControlTables custom;
    // With this flag set, a plain name needs an entry in the allowed table like any plugin key.
    // The built-in tables leave it off, which is why "no_such_command" passes in the first test.
    custom.checks_app_commands = true;
    custom.allowed["ok"] = {{std::nullopt, {"main"}, {}, GrantContext::local()}};
    EXPECT_FALSE(check_command(custom, {"ok", "main", "main"}).is_error());
    auto refused = check_command(custom, {"other", "main", "main"});
    ASSERT_TRUE(refused.is_error());
    EXPECT_EQ(refused.error(), "Command other not allowed by ACL");
}

TEST(Glob, MatchesWholeTexts) {
    struct Case {
        const char* pattern;
        const char* text;
        GlobMode mode;
        bool matches;
    } cases[] = {
        {"main", "main", GlobMode::Text, true},
        {"main", "Main", GlobMode::Text, false},
        {"main", "main2", GlobMode::Text, false},
        {"m*", "main", GlobMode::Text, true},
        {"*", "", GlobMode::Text, true},
        {"?", "", GlobMode::Text, false},
        {"a*b*c", "a/x/b/y/c", GlobMode::Text, true},
        {"/a/*", "/a/b", GlobMode::Path, true},
        {"/a/*", "/a/b/c", GlobMode::Path, false},
        {"/a/**", "/a/b/c", GlobMode::Path, true},
        {"/a/?", "/a//", GlobMode::Path, false},
        // "?" is one character of the UTF-8 text, however many bytes it takes.
        {"?", "\u00e9", GlobMode::Text, true},
        {"??", "\u00e9", GlobMode::Text, false},
        {"main-?", "main-\u20ac", GlobMode::Text, true},
        {"?", "\U0001F600", GlobMode::Text, true},
        {"/a/?", "/a/\u00e9", GlobMode::Path, true},
        // A malformed sequence counts byte by byte.
        {"?", "\xff", GlobMode::Text, true},
        {"??", "\xc3(", GlobMode::Text, true},
        {"*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", GlobMode::Text,
         false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(glob_match(c.pattern, c.text, c.mode), c.matches) << c.pattern << " " << c.text;
}

}  // namespace
}  // namespace quorvel::acl
