// A compiled PCRE2 pattern on bytes: no UTF or UCP mode, so "(?i)" folds ASCII letters only and
// \s, \d and \w are ASCII classes. Checks that need Unicode properties are done by the caller
// after the match (see char_class.hpp). A Regex is immutable after compile and safe to share
// between threads.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.hpp"

struct pcre2_real_code_8;

namespace quorvel::text {

struct RegexGroup {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool matched = false;
};

struct RegexMatch {
    // Group 0 is the whole match.
    std::vector<RegexGroup> groups;

    std::string_view group(std::string_view subject, std::size_t index) const;
};

class Regex {
public:
    static Result<Regex> compile(std::string_view pattern);

    // The first match in `subject`, or nothing.
    std::optional<RegexMatch> match(std::string_view subject) const;

private:
    struct Free {
        void operator()(pcre2_real_code_8* code) const;
    };
    explicit Regex(std::unique_ptr<pcre2_real_code_8, Free> code) : m_code(std::move(code)) {}

    std::unique_ptr<pcre2_real_code_8, Free> m_code;
};

}  // namespace quorvel::text
