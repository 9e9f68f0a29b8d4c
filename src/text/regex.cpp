// Compiles patterns with PCRE2's 8-bit interface and copies each match's offsets into a plain
// result, so nothing from the library outlives the call except the compiled code its Regex owns.
// The offsets are positions in the subject, so group() must be given the same text that match()
// searched. The width macro has to stand before pcre2.h, which picks its type and function names
// by it.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "text/regex.hpp"

#include <pcre2.h>

#include <string>

namespace quorvel::text {

namespace {

struct FreeMatchData {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

}  // namespace

std::string_view RegexMatch::group(std::string_view subject, std::size_t index) const {
    // An empty view also stands for a group that matched no characters; the group's `matched` flag
    // tells the two apart.
    if (index >= groups.size() || !groups[index].matched)
        return {};
    return subject.substr(groups[index].begin, groups[index].end - groups[index].begin);
}

void Regex::Free::operator()(pcre2_code* code) const {
    pcre2_code_free(code);
}

Result<Regex> Regex::compile(std::string_view pattern) {
    int error_code = 0;
    PCRE2_SIZE error_offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                     0, &error_code, &error_offset, nullptr);
    if (!code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error_code, message, sizeof message);
        return Error("invalid pattern at " + std::to_string(error_offset) + ": " +
                     reinterpret_cast<const char*>(message));
    }
    return Regex(std::unique_ptr<pcre2_code, Free>(code));
}

std::optional<RegexMatch> Regex::match(std::string_view subject) const {
    // Match data is written during a search, so each call makes its own and the shared pattern is
    // only read.
    std::unique_ptr<pcre2_match_data, FreeMatchData> data(
        pcre2_match_data_create_from_pattern(m_code.get(), nullptr));
    if (!data)
        return std::nullopt;
    int rc = pcre2_match(m_code.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
                         0, 0, data.get(), nullptr);
    // Negative codes cover both "no match" and errors such as an exceeded match limit, so callers
    // see the same empty result for either.
    if (rc <= 0)
        return std::nullopt;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
    // This counts every group in the pattern plus the whole match, while rc stops at the highest
    // group that took part; later groups thus still get an unmatched entry.
    uint32_t pairs = pcre2_get_ovector_count(data.get());
    RegexMatch result;
    result.groups.resize(pairs);
    for (uint32_t i = 0; i < pairs; ++i) {
        if (ovector[2 * i] == PCRE2_UNSET)
            continue;
        result.groups[i] = {ovector[2 * i], ovector[2 * i + 1], true};
    }
    return result;
}

}  // namespace quorvel::text
