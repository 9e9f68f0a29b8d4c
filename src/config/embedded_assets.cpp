/*
 * Finds a built-in file by binary search, which works only while the table stays sorted by path.
 */
#include "config/embedded_assets.hpp"

#include <algorithm>

namespace quorvel::config {

const EmbeddedAsset* EmbeddedAssetTable::find(std::string_view path) const {
    auto it = std::lower_bound(
        assets.begin(), assets.end(), path,
        [](const EmbeddedAsset& asset, std::string_view key) { return asset.path < key; });
    // The search stops at the first path not below the key: with "/a" and "/c" stored, "/b" lands
    // on "/c", hence the comparison.
    if (it == assets.end() || it->path != path)
        return nullptr;
    return &*it;
}

}  // namespace quorvel::config
