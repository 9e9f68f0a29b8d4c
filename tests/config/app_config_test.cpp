/*
 * Pins the values built into the application: its configuration, package details, window icon and
 * version parsing. The configuration tests compare whole structures or key lists as well as single
 * values, so an added setting fails them just as a changed one does. The icon is sampled at a few
 * pixels, and versions are parsed and printed back. The tests share no state, and each builds what
 * it checks.
 */
#include <gtest/gtest.h>

#include "config/app_config.hpp"
#include "config/package_info.hpp"
#include "config/window_icon.hpp"

namespace quorvel::config {
namespace {

TEST(AppConfig, IdentityAndTheOneMainWindow) {
    auto config = application_config();
    EXPECT_EQ(config.identifier, "com.quorvel.desktop");
    EXPECT_EQ(config.product_name, "Quorvel");
    EXPECT_EQ(config.version, "1.0.0");
    ASSERT_EQ(config.app.windows.size(), 1u);

    const auto& main = config.app.windows[0];
    EXPECT_EQ(main.label, "main");
    EXPECT_EQ(main.url, (WindowUrl{WindowUrl::Kind::App, "index.html"}));
    EXPECT_EQ(main.title, "Quorvel");
    EXPECT_EQ(main.width, 1440);
    EXPECT_EQ(main.height, 1080);
    EXPECT_EQ(main.min_width, 1100);
    EXPECT_EQ(main.min_height, 700);
    // These are optional: with none set, the window has no fixed position and no upper size.
    EXPECT_FALSE(main.x || main.y || main.max_width || main.max_height);
    EXPECT_TRUE(main.resizable && main.maximizable && main.minimizable && main.closable);

    // Everything past the first seven settings is the shell default.
    WindowConfig defaults;
    defaults.label = main.label;
    defaults.url = main.url;
    defaults.title = main.title;
    defaults.width = main.width;
    defaults.height = main.height;
    defaults.min_width = main.min_width;
    defaults.min_height = main.min_height;
    // Comparing the whole window also catches a changed setting that no line above names.
    EXPECT_EQ(main, defaults);
}

TEST(AppConfig, SecurityAddsNothingToThePage) {
    const auto security = application_config().app.security;
    EXPECT_EQ(security, SecurityConfig{});
    // Spelled out besides the comparison above, which would still pass if the defaults of
    // SecurityConfig themselves changed.
    EXPECT_FALSE(security.csp);
    EXPECT_TRUE(security.capabilities.empty());
    EXPECT_FALSE(application_config().app.with_global_api);
    EXPECT_FALSE(application_config().app.tray_icon);
}

TEST(AppConfig, BuildAndBundleSections) {
    auto config = application_config();
    EXPECT_EQ(config.build.dev_url, "http://localhost:1420/");
    EXPECT_EQ(config.build.frontend_dist, "../dist");
    // Compared as a vector, so the order of the icons counts as well as their names.
    EXPECT_EQ(config.bundle.icons, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png",
                                                             "icons/128x128@2x.png",
                                                             "icons/icon.icns", "icons/icon.ico"}));
    EXPECT_EQ(config.bundle.dmg_window_size, (Size{660, 400}));
    EXPECT_EQ(config.bundle.dmg_applications_folder_position, (Point{480, 170}));
    EXPECT_EQ(config.bundle.rpm_release, "1");
}

TEST(AppConfig, PluginSettingsHoldOnlyDeepLinkAndUpdater) {
    // Held in a local because updater below is a reference into it.
    auto plugins = application_config().plugins;
    ASSERT_EQ(plugins.size(), 2u);
    EXPECT_EQ(plugins.at("deep-link").dump(), R"({"desktop":{"schemes":["quorvel"]}})");
    for (auto ns : {"dialog", "fs", "opener", "store"})
        EXPECT_FALSE(plugins.contains(ns)) << ns;

    const auto& updater = plugins.at("updater");
    // Collects the keys so that the exact set is checked: an extra updater setting fails here even
    // if the values below are right.
    std::vector<std::string> keys;
    for (const auto& [key, value] : updater.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"dialog", "endpoints", "pubkey"}));
    EXPECT_EQ(updater["dialog"], false);
    ASSERT_EQ(updater["endpoints"].size(), 1u);
    auto endpoint = updater["endpoints"][0].get<std::string>();
    EXPECT_TRUE(endpoint.starts_with("https://"));
    EXPECT_TRUE(endpoint.ends_with("/update.json"));
    // Checks the length alone, so a cut or padded key is caught without repeating the key here.
    EXPECT_EQ(updater["pubkey"].get<std::string>().size(), 152u);
}

TEST(AppConfig, PackageInfo) {
    auto info = package_info();
    EXPECT_EQ(info.name, "Quorvel");
    EXPECT_EQ(info.version, (SemanticVersion{1, 0, 0, "", ""}));
    EXPECT_EQ(info.version.to_string(), "1.0.0");
    EXPECT_EQ(info.authors, "you");
    EXPECT_EQ(info.package_name, "quorvel-desktop");
    EXPECT_FALSE(info.description.empty());
}

// The installable package is named after the build's version: it must be the application's.
TEST(AppConfig, PackageVersionIsTheBuildsVersion) {
    EXPECT_EQ(package_info().version.to_string(), QUORVEL_PROJECT_VERSION);
}

TEST(AppConfig, DefaultWindowIconIs32By32Rgba) {
    auto icon = default_window_icon();
    EXPECT_EQ(icon.width, 32u);
    EXPECT_EQ(icon.height, 32u);
    // 32 x 32 pixels of 4 bytes each.
    ASSERT_EQ(icon.rgba.size(), 4096u);
    auto pixel = [&icon](std::size_t x, std::size_t y) {
        // Rows are stored top to bottom without padding: pixel(4, 16) starts at byte (16 * 32 + 4)
        // * 4 = 2064. Index 0 is red, 1 green, 2 blue and 3 alpha. x and y must stay below 32, as
        // subspan does not check its range.
        return icon.rgba.subspan((y * 32 + x) * 4, 4);
    };
    EXPECT_EQ(pixel(0, 0)[3], 0);  // the tile's rounded corner is transparent
    // The tile is the accent colour, a violet: blue over red over green, in that byte order.
    auto tile = pixel(4, 16);
    EXPECT_EQ(tile[3], 255);
    EXPECT_GT(tile[2], tile[0]);
    EXPECT_GT(tile[0], tile[1]);
    // The nib is white.
    for (std::uint8_t channel : pixel(16, 21))
        EXPECT_EQ(channel, 255);
}

TEST(SemanticVersion, ParsesAndPrints) {
    // Refused are a wrong count of numbers, a leading zero in a number (01.0.0) or in a numeric
    // pre-release part (-01), empty parts after '-', '+' or between dots, and letters for numbers.
    // Build parts may have leading zeros, so +build.007 passes. 99999999999999999999 is well
    // formed but does not fit in 64 bits.
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"1.0.0", true},        {"0.10.200", true},
        {"1.2.3-beta.1", true}, {"1.2.3+build.007", true},
        {"1.2.3-rc-1+x", true}, {"1.0", false},
        {"1.0.0.0", false},     {"01.0.0", false},
        {"1.0.0-", false},      {"1.0.0-01", false},
        {"1.0.0+", false},      {"1.0.0-a..b", false},
        {"a.b.c", false},       {"", false},
        {"1.0.x", false},       {"99999999999999999999.0.0", false},
    };
    for (const auto& c : cases) {
        auto version = SemanticVersion::parse(c.text);
        EXPECT_EQ(!version.is_error(), c.valid) << c.text;
        // A valid text must print back unchanged, so parsing may neither drop nor normalize a
        // part.
        if (c.valid)
            EXPECT_EQ(version.value().to_string(), c.text);
        else
            EXPECT_EQ(version.error(), "invalid semantic version: " + std::string(c.text));
    }
    // Printing back cannot show where the text was split, so the parts are checked one by one:
    // "beta.1" and "b5" are held without their '-' and '+'.
    auto full = MUST(SemanticVersion::parse("1.2.3-beta.1+b5"));
    EXPECT_EQ(full, (SemanticVersion{1, 2, 3, "beta.1", "b5"}));
}

}  // namespace
}  // namespace quorvel::config
