// Occurrences are searched in the lower-cased scene text, whose every byte remembers the byte of
// the original character it came from: lower-casing can change a character's length ("İ" grows,
// the Kelvin sign shrinks), and the windows must be cut from the original text.
#include "extractor/snippets.hpp"

#include <algorithm>

#include "text/white_space.hpp"

namespace quorvel::extractor {
namespace {

constexpr std::size_t WINDOW_BYTES = 40;
constexpr std::size_t PER_SCENE = 2;
constexpr std::size_t PER_CANDIDATE = 3;

bool is_continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::vector<std::string> snippets_in(std::string_view text, const text::LoweredText& lowered,
                                     std::string_view lower_name, std::size_t limit) {
    std::vector<std::string> snippets;
    const std::string& lower = lowered.lower;
    if (lower_name.empty())
        return snippets;
    std::size_t search = 0;
    while (snippets.size() < limit && search < lower.size()) {
        std::size_t found = lower.find(lower_name, search);
        if (found == std::string::npos)
            break;
        std::size_t found_end = found + lower_name.size();
        // A match must cover whole original characters.
        if (!lowered.starts[found] || (found_end < lower.size() && !lowered.starts[found_end])) {
            search = found + 1;
            continue;
        }
        std::size_t start = lowered.origin[found];
        std::size_t end = found_end < lower.size() ? lowered.origin[found_end] : text.size();
        std::size_t window_start = start > WINDOW_BYTES ? start - WINDOW_BYTES : 0;
        while (window_start > 0 && is_continuation(text[window_start]))
            --window_start;
        std::size_t window_end = std::min(end + WINDOW_BYTES, text.size());
        while (window_end < text.size() && is_continuation(text[window_end]))
            ++window_end;
        snippets.emplace_back(text::trim(text.substr(window_start, window_end - window_start)));
        search = found_end;
    }
    return snippets;
}

}  // namespace

std::vector<std::string> find_context_snippets(std::string_view scene_text, std::string_view name,
                                               std::size_t limit) {
    return snippets_in(scene_text, text::to_lower_traced(scene_text), text::to_lower(name), limit);
}

const text::LoweredText& SnippetCollector::lowered(std::size_t scene) {
    auto it = m_lowered.find(scene);
    if (it == m_lowered.end())
        it = m_lowered.emplace(scene, text::to_lower_traced(m_scenes[scene].content)).first;
    return it->second;
}

std::vector<std::string> SnippetCollector::collect_snippets(const CharacterCandidate& candidate) {
    std::vector<std::size_t> scenes = candidate.scenes;
    std::sort(scenes.begin(), scenes.end());
    std::string lower_name = text::to_lower(candidate.canonical_name);
    std::vector<std::string> snippets;
    for (std::size_t scene : scenes) {
        if (snippets.size() >= PER_CANDIDATE)
            break;
        auto found = snippets_in(m_scenes[scene].content, lowered(scene), lower_name, PER_SCENE);
        for (auto& snippet : found) {
            if (snippets.size() < PER_CANDIDATE)
                snippets.push_back(std::move(snippet));
        }
    }
    return snippets;
}

}  // namespace quorvel::extractor
