#include "app/command_args.hpp"

namespace quorvel::app {
namespace {

// How the argument reader names a value it did not expect.
std::string describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "integer `" + value.dump() + "`";
        case Json::value_t::number_float:
            return "floating point `" + value.dump() + "`";
        case Json::value_t::array:
            return "sequence";
        case Json::value_t::object:
            return "map";
        default:
            return "value";
    }
}

}  // namespace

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
    return invalid(key, "invalid type: " + describe(found) + ", expected a string");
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
