// The front end compiled into the executable: every built file, Brotli-compressed, by path.
#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::config {

struct EmbeddedAsset {
    std::string_view path;                // begins with "/"
    std::span<const unsigned char> data;  // Brotli-compressed bytes
    std::size_t plain_size = 0;
};

struct EmbeddedAssetTable {
    // Sorted by path; constant data that lives as long as the process.
    std::span<const EmbeddedAsset> assets;
    // Content-security hashes ("'sha256-…'") of the page's inline scripts.
    std::vector<std::string> global_hashes;
    // Per-page hashes; empty.
    std::map<std::string, std::vector<std::string>> html_hashes;

    const EmbeddedAsset* find(std::string_view path) const;
};

}  // namespace quorvel::config
