// Folding the shorter forms of a name into the longer name they belong to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvel::extractor {

struct NameCounts {
    uint64_t mentions = 0;
    uint64_t dialogue_mentions = 0;
};

// One name over the whole manuscript.
struct NameOccurrences {
    NameCounts counts;
    std::vector<std::size_t> scenes;  // indices into the scene texts, each once, in order
};

struct MergedName {
    std::string_view name;
    std::vector<std::string_view> aliases;  // the names merged in, in merge order
    std::vector<std::size_t> scenes;        // its own scenes, then those the merges added
    NameCounts counts;
};

// Names mentioned more than once, longest (in words) first and then in byte order, each folded
// into the first merged name it fits: a run of that name's words ("Anna" into "Anna Smith"), or,
// for a one-word name of three bytes or more that speaks, the lower-cased start of one of its
// words ("Ben" into "Benjamin Hart"). "First" is the order the merged names were made in, so the
// result never depends on hashing. The views point where the keys of `names` point.
std::vector<MergedName> merge_aliases(std::unordered_map<std::string_view, NameOccurrences> names);

}  // namespace quorvel::extractor
