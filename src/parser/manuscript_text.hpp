// Helpers both readers use to finish a ParsedManuscript.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "parser/parsed_manuscript.hpp"

namespace quorvel::parser {

// The scene contents joined with "\n" (empty for no scenes).
std::string join_scene_contents(const std::vector<ParsedScene>& scenes);

// The lines of a text split at "\n", a "\r" before it removed; an empty text is one empty line.
std::vector<std::string_view> split_lines(std::string_view text);

}  // namespace quorvel::parser
