// Reading a command's JSON arguments: texts only, nothing converted, the first failure ends it.
// Texts a writer enters (titles, authors, names, aliases, feedback) and paths have generous caps,
// refused with a text naming the member and the cap. A command's own check of a text (its
// emptiness, its length) comes first: a text over the cap that fails it gets its own refusal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "util/json_fwd.hpp"
#include "util/result.hpp"

namespace quorvel::app {

// A command's own test of one of its texts, the same one its body runs.
using OwnCheck = Result<void> (*)(std::string_view);

class CommandArgs {
public:
    CommandArgs(std::string_view command, const Json& args) : m_command(command), m_args(args) {}

    // The member must be present and a JSON string.
    Result<std::string> text(std::string_view key, OwnCheck own_check = nullptr) const;
    // Absent or null give none; a JSON string gives its text; anything else fails.
    Result<std::optional<std::string>> optional_text(std::string_view key,
                                                     OwnCheck own_check = nullptr) const;

private:
    const Json* find(std::string_view key) const;
    // The member's text, unless it is longer than its key's cap; the own check's refusal of such
    // a text wins over the cap's.
    Result<std::string> capped(std::string_view key, const Json& member, OwnCheck own_check) const;
    Error invalid(std::string_view key, const std::string& inner) const;
    Error wrong_type(std::string_view key, const Json& found) const;

    std::string_view m_command;
    const Json& m_args;
};

}  // namespace quorvel::app
