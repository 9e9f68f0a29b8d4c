/*
 * Checks which file paths a page may touch. A path is admitted either because it was added to the
 * scope as a saved file or because a table entry allows it, and a matching denial overrides both.
 * The tests pass the scope, the tables and the command's grants to one check and compare the
 * refusal text, with an empty text meaning admitted.
 */
#include <gtest/gtest.h>

#include "acl/fs_scope.hpp"
#include "acl/grants.hpp"

namespace quorvel::acl {
namespace {

const AccessControlTables& tables() {
    static const AccessControlTables built = built_in_tables();
    return built;
}

// One local grant without a scope id, so the check has no command scope to add to the global
// entries.
const std::vector<CommandGrant> GRANTS = {{std::nullopt, {"main"}, {}, GrantContext::local()}};

// Empty message: admitted.
std::string verdict(FsScope& scope, std::string_view path,
                    const AccessControlTables& with = tables()) {
    auto result = check_fs_path(with, GRANTS, scope, path);
    return result.is_error() ? result.error() : std::string();
}

TEST(FsScope, OnlyTheFilesChosenInTheSaveDialogAreWritable) {
    FsScope scope;
    EXPECT_EQ(verdict(scope, "/home/w/report.pdf"), "forbidden path: /home/w/report.pdf");

    ASSERT_FALSE(scope.allow_saved_file("/home/w/report.pdf").is_error());
    // Adding the same file again must succeed, since a user can save over an earlier choice.
    ASSERT_FALSE(scope.allow_saved_file("/home/w/report.pdf").is_error());  // chosen twice
    struct Case {
        const char* path;
        bool admitted;
    } cases[] = {
        {"/home/w/report.pdf", true},
        {"/home/w/other.pdf", false},
        {"/home/w", false},
        {"/home/w/report.pdf/x", false},
        {"/home/w/report.pdf/", false},
        {"/home/w/Report.pdf", false},
        {"/home/w/./report.pdf", false},
        {"/home/w/x/../report.pdf", false},
        {"/home//w/report.pdf", false},
        {"home/w/report.pdf", false},
        {"", false},
    };
    // Only the exact text that was added passes. Paths are not normalised first, so
    // "/home/w/./report.pdf" is refused although it names the same file, and neither the parent
    // folder nor anything below the file is opened up.
    for (const auto& c : cases) {
        auto text = verdict(scope, c.path);
        EXPECT_EQ(text, c.admitted ? "" : "forbidden path: " + std::string(c.path)) << c.path;
    }
}

TEST(FsScope, RelativePathsAreNotAdded) {
    FsScope scope;
    auto result = scope.allow_saved_file("report.pdf");
    ASSERT_TRUE(result.is_error());
    EXPECT_EQ(result.error(), "not an absolute path: report.pdf");
    // The failed call must leave nothing behind, not even for the identical text.
    EXPECT_FALSE(scope.allows("report.pdf"));
}

TEST(FsScope, TableEntriesAllowAndForbidAndDenialWins) {
    AccessControlTables custom;
    // The first list allows and the second denies.
    custom.global_scopes["fs"] = {{Json{{"path", "/data/**"}}, Json{{"path", "$APPDATA/**"}}},
                                  {Json{{"path", "/data/private/*"}}}};
    FsScope scope;
    ASSERT_FALSE(scope.allow_saved_file("/data/private/saved.pdf").is_error());
    EXPECT_EQ(verdict(scope, "/data/a/b.txt", custom), "");
    EXPECT_EQ(verdict(scope, "/data/private/saved.pdf", custom),
              "forbidden path: /data/private/saved.pdf");
    // Base-directory variables are not resolved, so they admit nothing.
    EXPECT_EQ(verdict(scope, "$APPDATA/x", custom), "forbidden path: $APPDATA/x");

    custom.command_scopes[7] = {{}, {Json{{"path", "/data/a/*"}}}};
    std::vector<CommandGrant> scoped = {{7, {"main"}, {}, GrantContext::local()}};
    auto refused = check_fs_path(custom, scoped, scope, "/data/a/b.txt");
    ASSERT_TRUE(refused.is_error());
    EXPECT_EQ(refused.error(), "forbidden path: /data/a/b.txt");

    // An entry without a "path" makes the whole check fail with its own error, quoting the entry,
    // instead of being skipped.
    custom.global_scopes["fs"].allow = {Json{{"url", "https://*"}}};
    auto unreadable = check_fs_path(custom, GRANTS, scope, "/data/a/b.txt");
    ASSERT_TRUE(unreadable.is_error());
    EXPECT_EQ(unreadable.error(), R"(invalid fs scope entry: {"url":"https://*"})");
}

}  // namespace
}  // namespace quorvel::acl
