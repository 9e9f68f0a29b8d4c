/*
 * Joins scene texts into one string and cuts a text into lines without copying them.
 */
#include "parser/manuscript_text.hpp"

namespace quorvel::parser {

std::string join_scene_contents(const std::vector<ParsedScene>& scenes) {
    std::size_t size = 0;
    for (const auto& scene : scenes)
        size += scene.content.size() + 1;
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += scenes[i].content;
    }
    return text;
}

// The views point into the caller's text, which must outlive them.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    // The bound includes text.size(), so "a\n" gives "a" and then an empty line. After the last
    // line start is size + 1, which ends the loop.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace quorvel::parser
