/*
 * Turns version text into its parts and back. Parsing cuts from the right: the build part at the
 * first "+", then the pre-release at the first "-", after which exactly three dotted numbers must
 * be left. Every refusal returns the same error, which quotes the whole input. Since leading zeros
 * are refused, to_string() gives back the text that was parsed.
 */
#include "config/semantic_version.hpp"

#include <charconv>

namespace quorvel::config {

namespace {

bool is_identifier_char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool all_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A numeric part: digits only, no leading zero unless it is "0".
bool parse_number(std::string_view text, std::uint64_t& out) {
    if (!all_digits(text) || (text.size() > 1 && text.front() == '0'))
        return false;
    // from_chars reports a value that does not fit 64 bits as an error, so 18446744073709551616 is
    // refused, not wrapped to 0.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// Dot-separated, non-empty identifiers; pre-release numbers may not have leading zeros.
bool valid_identifiers(std::string_view text, bool numbers_strict) {
    std::size_t start = 0;
    while (true) {
        auto dot = text.find('.', start);
        auto part = text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        // Catches empty text, a leading dot, "a..b" and a trailing dot, where start equals the
        // text's size and substr gives an empty part.
        if (part.empty())
            return false;
        for (char c : part) {
            if (!is_identifier_char(c))
                return false;
        }
        // In strict mode "01" fails, while "0" and "01a" pass.
        if (numbers_strict && all_digits(part) && part.size() > 1 && part.front() == '0')
            return false;
        if (dot == std::string_view::npos)
            return true;
        start = dot + 1;
    }
}

}  // namespace

Result<SemanticVersion> SemanticVersion::parse(std::string_view text) {
    Error invalid("invalid semantic version: " + std::string(text));
    SemanticVersion version;
    auto rest = text;
    // The build part must come off first because it may hold a "-": in "1.0.0+a-b" a search for
    // "-" would otherwise cut the build in two.
    if (auto plus = rest.find('+'); plus != std::string_view::npos) {
        version.build = std::string(rest.substr(plus + 1));
        if (!valid_identifiers(version.build, false))
            return invalid;
        rest = rest.substr(0, plus);
    }
    if (auto minus = rest.find('-'); minus != std::string_view::npos) {
        version.pre_release = std::string(rest.substr(minus + 1));
        if (!valid_identifiers(version.pre_release, true))
            return invalid;
        rest = rest.substr(0, minus);
    }
    std::uint64_t* parts[] = {&version.major, &version.minor, &version.patch};
    for (std::size_t i = 0; i < 3; ++i) {
        auto dot = rest.find('.');
        bool last = i == 2;
        if (last != (dot == std::string_view::npos))
            return invalid;
        if (!parse_number(rest.substr(0, dot), *parts[i]))
            return invalid;
        rest = last ? std::string_view() : rest.substr(dot + 1);
    }
    return version;
}

std::string SemanticVersion::to_string() const {
    std::string text =
        std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    if (!pre_release.empty())
        text += "-" + pre_release;
    if (!build.empty())
        text += "+" + build;
    return text;
}

}  // namespace quorvel::config
