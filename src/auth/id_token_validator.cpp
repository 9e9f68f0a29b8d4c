/*
 * Checks an identity token step by step and returns its subject. The algorithm and key id select a
 * provider key, the signature is verified with it, and only then are the issuer, audience, expiry
 * and subject read, so no claim counts before the signature holds. The first failed step ends the
 * check through refused(), and the caller supplies the current time.
 */
#include "auth/id_token_validator.hpp"

#include "auth/jwt.hpp"

namespace quorvel::auth {
namespace {

Error refused(const std::string& why) {
    return Error("Invalid identity token: " + why);
}

const Json* member(const Json& object, const char* name) {
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// The type is tested before get_ref(), which must not be asked for a string when the value holds
// something else. A null pointer, meaning an absent member, simply does not match.
bool is_text(const Json* value, std::string_view expected) {
    return value && value->is_string() && value->get_ref<const std::string&>() == expected;
}

// The audience may be one string or an array of them; in an array one matching entry is enough,
// and entries that are not strings are passed over.
bool audience_contains(const Json* aud, std::string_view client_id) {
    if (is_text(aud, client_id))
        return true;
    if (!aud || !aud->is_array())
        return false;
    for (const Json& entry : *aud) {
        if (is_text(&entry, client_id))
            return true;
    }
    return false;
}

}  // namespace

Result<std::string> validate_id_token(std::string_view token, const config::Settings& settings,
                                      ProviderKeys& keys,
                                      std::chrono::system_clock::time_point now) {
    auto jws = split_compact_jws(token);
    if (jws.is_error())
        return refused(jws.error());
    const Json& header = jws.value().header;
    const Json& payload = jws.value().payload;

    // The algorithm is fixed here, never taken from the token: "none" and HMAC are refused.
    if (!is_text(member(header, "alg"), "RS256"))
        return refused("algorithm not accepted");
    auto kid = string_member(header, "kid");
    if (!kid)
        return refused("no key id");

    // The key id is still unverified here, but it can only pick among the provider's own keys. An
    // id not in the cache makes this call go to the network.
    auto signing = keys.find(settings.auth_base_url, *kid);
    if (signing.is_error())
        return refused(signing.error());
    if (!signing.value().key.verify_rs256(jws.value().signing_input, jws.value().signature))
        return refused("bad signature");

    if (!is_text(member(payload, "iss"), signing.value().issuer))
        return refused("wrong issuer");
    if (!audience_contains(member(payload, "aud"), settings.auth_client_id))
        return refused("wrong audience");
    const Json* exp = member(payload, "exp");
    if (!exp || !exp->is_number())
        return refused("no expiry");
    double now_seconds = std::chrono::duration<double>(now.time_since_epoch()).count();
    // With an expiry of 1000 and a leeway of 60, the token passes at 1059.5 and is refused from
    // 1060 on.
    if (exp->get<double>() + static_cast<double>(EXPIRY_LEEWAY.count()) <= now_seconds)
        return refused("expired");
    auto sub = string_member(payload, "sub");
    if (!sub || sub->empty())
        return refused("no subject");
    return std::move(*sub);
}

}  // namespace quorvel::auth
