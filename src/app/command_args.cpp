#include "app/command_args.hpp"

#include "util/json_describe.hpp"

namespace quorvel::app {

const Json* CommandArgs::find(std::string_view key) const {
    if (!m_args.is_object())
        return nullptr;
    auto it = m_args.find(key);
    return it == m_args.end() ? nullptr : &*it;
}

Error CommandArgs::invalid(std::string_view key, const std::string& inner) const {
    return Error("invalid args `" + std::string(key) + "` for command `" + std::string(m_command) +
                 "`: " + inner);
}

Error CommandArgs::wrong_type(std::string_view key, const Json& found) const {
    return invalid(key, "invalid type: " + describe_json_value(found) + ", expected a string");
}

Result<std::string> CommandArgs::text(std::string_view key) const {
    const Json* member = find(key);
    if (!member)
        return invalid(
            key, "command " + std::string(m_command) + " missing required key " + std::string(key));
    if (!member->is_string())
        return wrong_type(key, *member);
    return member->get<std::string>();
}

Result<std::optional<std::string>> CommandArgs::optional_text(std::string_view key) const {
    const Json* member = find(key);
    if (!member || member->is_null())
        return std::optional<std::string>();
    if (!member->is_string())
        return wrong_type(key, *member);
    return std::optional<std::string>(member->get<std::string>());
}

}  // namespace quorvel::app
