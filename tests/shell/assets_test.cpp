/*
 * Compares a table of embedded assets with the fixture folder it was made from, then checks how
 * requests are answered from it. Entries are looked up by a path with a leading slash and decoded
 * to the original bytes, and the files on disk serve as the expected values. Table and folder must
 * therefore come from the same state of the fixture. The remaining tests cover the script hash,
 * the MIME type table and an entry that cannot be decoded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell/asset_server.hpp"
#include "util/base64.hpp"
#include "util/sha256.hpp"

// Declared at global scope because the definition lives there; inside quorvel::shell this would
// name a different function and fail to link.
quorvel::config::EmbeddedAssetTable fixture_asset_table();

namespace quorvel::shell {
namespace {

const std::filesystem::path FIXTURE = QUORVEL_FIXTURE_DIST;

// Binary mode keeps the bytes exact. A file that cannot be opened reads as an empty string rather
// than an error, so a wrong path shows up as a content mismatch.
std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(EmbeddedAssets, HoldEveryDistFileSortedAndDecodeToItsBytes) {
    config::EmbeddedAssetTable table = fixture_asset_table();
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FIXTURE)) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        // generic_string gives forward slashes on every platform, which the table's keys use:
        // assets/a.css under the fixture folder becomes "/assets/a.css".
        std::string key = "/" + std::filesystem::relative(entry.path(), FIXTURE).generic_string();
        const config::EmbeddedAsset* asset = table.find(key);
        ASSERT_NE(asset, nullptr) << key;
        auto plain = decode_asset(*asset);
        ASSERT_FALSE(plain.is_error()) << plain.error();
        EXPECT_EQ(plain.value(), read(entry.path())) << key;
    }
    // Every file was found above, so an equal count means the table holds nothing beyond the
    // folder's files.
    EXPECT_EQ(table.assets.size(), files);
    // Strictly less, so two entries with the same path fail as well as a wrong order.
    for (std::size_t i = 1; i < table.assets.size(); ++i)
        EXPECT_LT(table.assets[i - 1].path, table.assets[i].path);
    EXPECT_TRUE(table.html_hashes.empty());
}

TEST(EmbeddedAssets, HashTheInlineScriptOnly) {
    config::EmbeddedAssetTable table = fixture_asset_table();
    // Must equal the fixture page's inline script byte for byte, since a single changed space
    // gives another hash.
    std::string script = "document.documentElement.dataset.booted = \"yes\";";
    ASSERT_EQ(table.global_hashes.size(), 1u);
    EXPECT_EQ(table.global_hashes[0], "'sha256-" + base64_encode(sha256(script)) + "'");
    // The opening quote and "sha256-" take 8 characters, the Base64 of a 32-byte digest 44 and the
    // closing quote 1, which makes 53.
    EXPECT_EQ(table.global_hashes[0].size(), 53u);
}

TEST(EmbeddedAssets, ServeByPathWithTheirType) {
    config::EmbeddedAssetTable table = fixture_asset_table();
    struct Case {
        const char* request;
        const char* mime;  // nullptr: not found
        const char* file;
    } cases[] = {
        {"/", "text/html", "index.html"},
        {"/index.html", "text/html", "index.html"},
        {"/index.html?token=abc#x", "text/html", "index.html"},
        {"/assets/index-Fixture1.js", "text/javascript", "assets/index-Fixture1.js"},
        {"/assets/index-Fixture1.css", "text/css", "assets/index-Fixture1.css"},
        // Stored rather than compressed: still the file's own bytes.
        {"/assets/fixture-Fixture1.woff2", "font/woff2", "assets/fixture-Fixture1.woff2"},
        {"/assets/missing.js", nullptr, nullptr},
        {"/../index.html", nullptr, nullptr},
        {"/INDEX.HTML", nullptr, nullptr},
    };
    // Query and fragment are cut off before the lookup and "/" stands for the index page.
    // Otherwise the path has to match a key exactly, so neither "/../index.html" nor another
    // letter case finds anything.
    for (const auto& c : cases) {
        auto served = serve_asset(table, c.request);
        ASSERT_FALSE(served.is_error()) << c.request;
        // An unknown path is a successful result holding no asset; an error is kept for entries
        // that cannot be decoded.
        if (!c.mime) {
            EXPECT_FALSE(served.value().has_value()) << c.request;
            continue;
        }
        ASSERT_TRUE(served.value().has_value()) << c.request;
        EXPECT_EQ(served.value()->mime_type, c.mime) << c.request;
        EXPECT_EQ(served.value()->body, read(FIXTURE / c.file)) << c.request;
    }
}

TEST(EmbeddedAssets, MimeTypesByExtension) {
    struct Case {
        const char* path;
        const char* mime;
    } cases[] = {
        {"/a.woff2", "font/woff2"},
        {"/a.ttf", "font/ttf"},
        {"/a.svg", "image/svg+xml"},
        {"/a.json", "application/json"},
        {"/a.png", "image/png"},
        {"/assets.d/file", "application/octet-stream"},
        {"/a.JS", "application/octet-stream"},
    };
    // The extension is taken from the last path segment, so the dot in "/assets.d/file" does not
    // count. It is compared case-sensitively, and anything unknown falls back to
    // application/octet-stream.
    for (const auto& c : cases)
        EXPECT_EQ(mime_type_for(c.path), c.mime) << c.path;
}

TEST(EmbeddedAssets, ADamagedEntryFailsInsteadOfServingGarbage) {
    static const unsigned char garbage[] = {1, 2, 3, 4};
    config::EmbeddedAsset asset{"/x.js", garbage, 10};
    auto plain = decode_asset(asset);
    // The failure names the asset's path, so the message alone tells which entry is broken.
    ASSERT_TRUE(plain.is_error());
    EXPECT_EQ(plain.error(), "embedded asset /x.js is damaged");
}

}  // namespace
}  // namespace quorvel::shell
