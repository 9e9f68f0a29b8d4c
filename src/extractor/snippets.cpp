// Occurrences are searched in the lower-cased scene text, whose every byte remembers the byte of
// the original character it came from: lower-casing can change a character's length ("İ" grows,
// the Kelvin sign shrinks), and the windows must be cut from the original text.
//
// Many candidates may wait for snippets from the same long scene, so each scene is lower-cased
// once and read once per name length: the names of one length are found together by a rolling
// hash over the text, and a name leaves the search as soon as it has its snippets. Searching the
// text from its start for every name instead would make an import of many names quadratic.
#include "extractor/snippets.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

#include "text/case_map.hpp"
#include "text/utf8.hpp"
#include "text/white_space.hpp"

namespace quorvel::extractor {
namespace {

constexpr std::size_t WINDOW_BYTES = 40;
constexpr std::size_t PER_SCENE = 2;
constexpr std::size_t PER_CANDIDATE = 3;
constexpr uint64_t HASH_BASE = 1099511628211ull;

// One name's search through the current scene.
struct Seeker {
    std::string_view lower_name;
    std::size_t wanted = 0;  // snippets still to take from this scene
    std::size_t search = 0;  // the next occurrence starts here or later
    std::vector<std::string>* snippets = nullptr;
};

uint64_t hash_of(std::string_view bytes) {
    uint64_t hash = 0;
    for (char c : bytes)
        hash = hash * HASH_BASE + static_cast<unsigned char>(c);
    return hash;
}

// The trimmed window around the occurrence at [found, found_end) of the lowered text.
std::string window(std::string_view text, const text::LoweredText& lowered, std::size_t found,
                   std::size_t found_end) {
    std::size_t start = lowered.origin[found];
    std::size_t end = found_end < lowered.lower.size() ? lowered.origin[found_end] : text.size();
    std::size_t window_start =
        text::char_start(text, start > WINDOW_BYTES ? start - WINDOW_BYTES : 0);
    std::size_t window_end = std::min(end + WINDOW_BYTES, text.size());
    while (window_end < text.size() && text::is_utf8_continuation(text[window_end]))
        ++window_end;
    return std::string(text::trim(text.substr(window_start, window_end - window_start)));
}

// Takes, for each seeker of names `length` bytes long, its occurrences in order until it has
// what it wants; occurrences of one name never overlap.
void seek_length(std::string_view text, const text::LoweredText& lowered, std::size_t length,
                 const std::vector<Seeker*>& seekers) {
    const std::string& lower = lowered.lower;
    if (length == 0 || length > lower.size())
        return;
    std::unordered_map<uint64_t, std::vector<Seeker*>> waiting;
    std::size_t left = 0;
    for (Seeker* seeker : seekers) {
        if (seeker->wanted == 0)
            continue;
        waiting[hash_of(seeker->lower_name)].push_back(seeker);
        ++left;
    }
    uint64_t high = 1;  // HASH_BASE to the power length - 1
    for (std::size_t i = 1; i < length; ++i)
        high *= HASH_BASE;
    uint64_t hash = hash_of(std::string_view(lower).substr(0, length));
    for (std::size_t found = 0; left > 0; ++found) {
        auto bucket = waiting.find(hash);
        if (bucket != waiting.end()) {
            std::size_t found_end = found + length;
            // A match must cover whole original characters.
            bool whole =
                lowered.starts[found] && (found_end == lower.size() || lowered.starts[found_end]);
            auto& named = bucket->second;
            for (std::size_t k = 0; whole && k < named.size();) {
                Seeker& seeker = *named[k];
                if (found < seeker.search ||
                    std::memcmp(lower.data() + found, seeker.lower_name.data(), length) != 0) {
                    ++k;
                    continue;
                }
                seeker.snippets->push_back(window(text, lowered, found, found_end));
                seeker.search = found_end;
                if (--seeker.wanted > 0) {
                    ++k;
                    continue;
                }
                named[k] = named.back();
                named.pop_back();
                --left;
            }
        }
        if (found + length >= lower.size())
            break;
        hash = (hash - high * static_cast<unsigned char>(lower[found])) * HASH_BASE +
               static_cast<unsigned char>(lower[found + length]);
    }
}

void seek(std::string_view text, std::vector<Seeker>& seekers) {
    if (seekers.empty())
        return;
    text::LoweredText lowered = text::to_lower_traced(text);
    std::map<std::size_t, std::vector<Seeker*>> by_length;
    for (Seeker& seeker : seekers)
        by_length[seeker.lower_name.size()].push_back(&seeker);
    for (const auto& [length, group] : by_length)
        seek_length(text, lowered, length, group);
}

}  // namespace

std::vector<std::string> find_context_snippets(std::string_view scene_text, std::string_view name,
                                               std::size_t limit) {
    std::vector<std::string> snippets;
    std::string lower_name = text::to_lower(name);
    std::vector<Seeker> seekers = {{lower_name, limit, 0, &snippets}};
    seek(scene_text, seekers);
    return snippets;
}

std::vector<std::vector<std::string>> collect_snippets(
    std::span<const CharacterCandidate* const> candidates, std::span<const SceneText> scenes) {
    std::size_t count = candidates.size();
    std::vector<std::vector<std::string>> snippets(count);
    std::vector<std::string> lower_names(count);
    std::vector<std::vector<std::size_t>> own_scenes(count);  // in manuscript order
    std::vector<std::size_t> next(count, 0);
    // The candidates that look in a scene next, filled as the scenes before it are read.
    std::vector<std::vector<std::size_t>> waiting(scenes.size());
    for (std::size_t i = 0; i < count; ++i) {
        lower_names[i] = text::to_lower(candidates[i]->canonical_name);
        own_scenes[i] = candidates[i]->scenes;
        std::sort(own_scenes[i].begin(), own_scenes[i].end());
        own_scenes[i].erase(std::unique(own_scenes[i].begin(), own_scenes[i].end()),
                            own_scenes[i].end());
        if (!own_scenes[i].empty())
            waiting[own_scenes[i][0]].push_back(i);
    }
    for (std::size_t scene = 0; scene < scenes.size(); ++scene) {
        std::vector<Seeker> seekers;
        for (std::size_t i : waiting[scene])
            seekers.push_back({lower_names[i],
                               std::min(PER_SCENE, PER_CANDIDATE - snippets[i].size()), 0,
                               &snippets[i]});
        seek(scenes[scene].content, seekers);
        for (std::size_t i : waiting[scene]) {
            if (snippets[i].size() < PER_CANDIDATE && ++next[i] < own_scenes[i].size())
                waiting[own_scenes[i][next[i]]].push_back(i);
        }
        std::vector<std::size_t>().swap(waiting[scene]);
    }
    return snippets;
}

}  // namespace quorvel::extractor
