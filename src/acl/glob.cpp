#include "acl/glob.hpp"

#include <vector>

#include "text/utf8.hpp"

namespace quorvel::acl {

namespace {

enum class TokenKind { Literal, AnyOne, AnyRun, AnyRunAcrossSegments };

struct Token {
    TokenKind kind;
    char literal = 0;
};

std::vector<Token> tokenize(std::string_view pattern, GlobMode mode) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '?') {
            tokens.push_back({TokenKind::AnyOne});
        } else if (c == '*') {
            bool twice = i + 1 < pattern.size() && pattern[i + 1] == '*';
            if (twice)
                ++i;
            bool across = mode == GlobMode::Text || twice;
            tokens.push_back({across ? TokenKind::AnyRunAcrossSegments : TokenKind::AnyRun});
        } else {
            tokens.push_back({TokenKind::Literal, c});
        }
    }
    return tokens;
}

// starts[j]: where the character that ends at byte j begins, or NONE when j is inside one. Labels,
// URLs and paths are UTF-8, and "?" stands for one character, not one byte; a malformed sequence
// counts byte by byte.
constexpr std::size_t NONE = static_cast<std::size_t>(-1);

std::vector<std::size_t> character_starts(std::string_view text) {
    std::vector<std::size_t> starts(text.size() + 1, NONE);
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        quorvel::text::decode_utf8(text, i, length);
        starts[i + length] = i;
        i += length;
    }
    return starts;
}

}  // namespace

// Dynamic programming over (token, text position) keeps the work at pattern x text even for
// patterns with many stars, where plain backtracking would explode.
bool glob_match(std::string_view pattern, std::string_view text, GlobMode mode) {
    auto tokens = tokenize(pattern, mode);
    bool path = mode == GlobMode::Path;
    auto starts = character_starts(text);
    // matched[j]: the tokens so far match text[0, j).
    std::vector<char> matched(text.size() + 1, 0);
    matched[0] = 1;
    for (const Token& token : tokens) {
        std::vector<char> next(text.size() + 1, 0);
        for (std::size_t j = 0; j <= text.size(); ++j) {
            switch (token.kind) {
                case TokenKind::Literal:
                    next[j] = j > 0 && matched[j - 1] && text[j - 1] == token.literal;
                    break;
                case TokenKind::AnyOne:
                    next[j] =
                        starts[j] != NONE && matched[starts[j]] && !(path && text[j - 1] == '/');
                    break;
                case TokenKind::AnyRun:
                    next[j] = matched[j] || (j > 0 && next[j - 1] && text[j - 1] != '/');
                    break;
                case TokenKind::AnyRunAcrossSegments:
                    next[j] = matched[j] || (j > 0 && next[j - 1]);
                    break;
            }
        }
        matched = std::move(next);
    }
    return matched[text.size()];
}

}  // namespace quorvel::acl
