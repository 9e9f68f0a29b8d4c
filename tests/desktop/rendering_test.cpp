/*
 * Checks that `has_render_node` finds a GPU only where the folder holds a render node the current
 * user can open, using ordinary files in a temporary folder.
 */
#include "shell/desktop/rendering.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "support/temp_dir.hpp"

namespace quorvel::shell::desktop {
namespace {

TEST(Rendering, OnlyAnOpenableRenderNodeCountsAsAGpu) {
    testing::TempDir dir;
    auto dri = dir.path() / "dri";
    EXPECT_FALSE(has_render_node(dri)) << "no folder";

    std::filesystem::create_directory(dri);
    std::ofstream(dri / "card0").put('x');
    EXPECT_FALSE(has_render_node(dri)) << "a display node only";

    std::ofstream(dri / "renderD128").put('x');
    // Mode 0 denies even the owner, which separates a node that merely exists from one that can be
    // opened.
    chmod((dri / "renderD128").c_str(), 0);
    // Root opens anything; the permission case only holds for other users.
    if (geteuid() != 0) {
        EXPECT_FALSE(has_render_node(dri)) << "a render node this user cannot open";
    }

    chmod((dri / "renderD128").c_str(), 0600);
    EXPECT_TRUE(has_render_node(dri));
}

}  // namespace
}  // namespace quorvel::shell::desktop
