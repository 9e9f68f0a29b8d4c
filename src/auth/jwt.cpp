/*
 * Takes compact tokens apart without verifying any signature. decode_jwt_subject() is lenient and
 * needs only a readable payload, while split_compact_jws() insists on three parts and keeps what a
 * later signature check needs.
 */
#include "auth/jwt.hpp"

#include "util/base64.hpp"

namespace quorvel::auth {
namespace {

std::optional<Json> decode_json_part(std::string_view part) {
    auto bytes = base64url_decode(part);
    if (!bytes)
        return std::nullopt;
    return parse_json(*bytes);
}

}  // namespace

std::optional<std::string> decode_jwt_subject(std::string_view token) {
    auto first = token.find('.');
    if (first == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = token.substr(first + 1);
    // The payload runs to the next dot or, without one, to the end, so "a.b" and "a.b.c" both
    // yield "b".
    auto payload = decode_json_part(rest.substr(0, rest.find('.')));
    if (!payload)
        return std::nullopt;
    auto sub = string_member(*payload, "sub");
    if (!sub || sub->empty())
        return std::nullopt;
    return sub;
}

Result<CompactJws> split_compact_jws(std::string_view token) {
    auto first = token.find('.');
    // Without a first dot the second is npos too, so the test below covers both cases: "a", "a.b"
    // and "a.b.c.d" are all refused.
    auto second = first == std::string_view::npos ? first : token.find('.', first + 1);
    if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos)
        return Error("not a compact JSON Web Signature");
    CompactJws jws;
    auto header = decode_json_part(token.substr(0, first));
    auto payload = decode_json_part(token.substr(first + 1, second - first - 1));
    auto signature = base64url_decode(token.substr(second + 1));
    if (!header || !header->is_object() || !payload || !payload->is_object() || !signature)
        return Error("malformed token");
    jws.header = std::move(*header);
    jws.payload = std::move(*payload);
    // The signature covers the exact characters sent, so they are copied from the token and not
    // rebuilt from the parsed JSON.
    jws.signing_input = std::string(token.substr(0, second));
    jws.signature = std::move(*signature);
    return jws;
}

}  // namespace quorvel::auth
