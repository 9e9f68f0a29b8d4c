/*
 * Reads text arguments out of a command's JSON and turns each failure into an error that names the
 * command and the key. Both public readers find the member, test its type and hand it to the same
 * length check, which returns a copy of the text or a refusal.
 */
#include "app/command_args.hpp"

#include "util/json.hpp"
#include "util/json_describe.hpp"

namespace quorvel::app {
namespace {

struct TextCap {
    std::string_view key;
    std::size_t characters;
};

// Far beyond what a writer types or a file system allows, so only a runaway or hostile call is
// refused, before it is stored and sent back with every listing.
constexpr TextCap TEXT_CAPS[] = {
    {"title", 10'000},    {"author", 10'000}, {"name", 10'000},    {"narratorName", 10'000},
    {"aliases", 100'000}, {"body", 100'000},  {"filePath", 4'096},
};

// Counts UTF-8 code points by skipping continuation bytes, those of the form 10xxxxxx. "é" is C3
// A9: C3 counts, A9 does not, giving 1.
std::size_t character_count(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char byte : text)
        count += (byte & 0xC0) != 0x80;
    return count;
}

}  // namespace

const Json* CommandArgs::find(std::string_view key) const {
    // Arguments that are not an object hold no members, so a required text is reported missing and
    // an optional one reads as none.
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

Result<std::string> CommandArgs::capped(std::string_view key, const Json& member,
                                        OwnCheck own_check) const {
    // Both callers have already established that the member is a string; taking this reference
    // depends on it.
    const std::string& text = member.get_ref<const std::string&>();
    for (const TextCap& cap : TEXT_CAPS) {
        // The byte length is never below the character count, so a text within the cap in bytes
        // passes without being counted. A title of 6,000 two-byte letters has 12,000 bytes, is
        // counted, and passes as 6,000 characters. A key without an entry in the table has no cap.
        if (cap.key != key || text.size() <= cap.characters ||
            character_count(text) <= cap.characters)
            continue;
        // Within the cap the body runs the same check in its own turn.
        if (own_check)
            TRY(own_check(text));
        return invalid(key, "longer than " + std::to_string(cap.characters) + " characters");
    }
    return text;
}

Result<std::string> CommandArgs::text(std::string_view key, OwnCheck own_check) const {
    const Json* member = find(key);
    if (!member)
        return invalid(
            key, "command " + std::string(m_command) + " missing required key " + std::string(key));
    // Null counts as a wrong type here, while optional_text takes it as none.
    if (!member->is_string())
        return wrong_type(key, *member);
    return capped(key, *member, own_check);
}

Result<std::optional<std::string>> CommandArgs::optional_text(std::string_view key,
                                                              OwnCheck own_check) const {
    const Json* member = find(key);
    if (!member || member->is_null())
        return std::optional<std::string>();
    if (!member->is_string())
        return wrong_type(key, *member);
    return std::optional<std::string>(TRY(capped(key, *member, own_check)));
}

}  // namespace quorvel::app
