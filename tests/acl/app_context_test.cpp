/*
 * Builds an application context from a small asset table and checks what it holds: the table
 * passed in, the program's own configuration and package facts, and the built-in access tables.
 */
#include <gtest/gtest.h>

#include "acl/app_context.hpp"
#include "acl/grants.hpp"

namespace quorvel::acl {
namespace {

TEST(AppContext, HoldsTheConfigurationTheMovedTableAndTheTables) {
    static const unsigned char page[] = {1, 2, 3};
    static const config::EmbeddedAsset assets[] = {{"/index.html", page, 10}};
    config::EmbeddedAssetTable table;
    table.assets = assets;
    table.global_hashes = {"'sha256-x'"};

    auto context = generate_app_context(std::move(table));

    ASSERT_TRUE(context.assets);
    // Comparing addresses, not contents, shows that the asset list and the page bytes are still
    // the static arrays above and were not copied on the way.
    EXPECT_EQ(context.assets->assets.data(), assets);
    EXPECT_EQ(context.assets->find("/index.html")->data.data(), page);
    EXPECT_EQ(context.assets->global_hashes, std::vector<std::string>{"'sha256-x'"});
    EXPECT_TRUE(context.assets->html_hashes.empty());

    EXPECT_EQ(context.config, config::application_config());
    EXPECT_EQ(context.package_info, config::package_info());
    ASSERT_TRUE(context.default_window_icon);
    EXPECT_EQ(context.default_window_icon->rgba.size(), 4096u);
    EXPECT_FALSE(context.app_icon);
    EXPECT_FALSE(context.plugin_global_scripts);

    EXPECT_EQ(context.access_control, built_in_tables());
    // These counts pin the built-in tables, so adding or removing an entry there means changing
    // them here.
    EXPECT_EQ(context.access_control.manifests.size(), 17u);
    EXPECT_EQ(context.access_control.allowed.size(), 113u);
    EXPECT_EQ(context.access_control.global_scopes.size(), 2u);
    EXPECT_FALSE(context.access_control.checks_app_commands);
}

}  // namespace
}  // namespace quorvel::acl
