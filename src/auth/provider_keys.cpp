/*
 * Keeps each provider's issuer and RSA keys in memory, filed under its base URL. find() asks the
 * cache first and goes through refresh() and fetch() when the key id is missing. A cached record
 * is never changed, only replaced by a new one, so a caller can go on reading the record it holds.
 * Fetches are serialized by m_fetch_mutex, which is taken before m_mutex; the latter guards just
 * the map and is not held during network requests.
 */
#include "auth/provider_keys.hpp"

#include "config/settings.hpp"
#include "util/http.hpp"
#include "util/json.hpp"

namespace quorvel::auth {
namespace {

// Only a status of 200 with a JSON object as its body succeeds, so callers can look up members
// without testing the type again.
Result<Json> get_json(const std::string& url, std::chrono::milliseconds timeout) {
    HttpRequest request;
    request.url = url;
    request.timeout = timeout;
    request.max_body_bytes = 1024 * 1024;
    HttpResponse response = TRY(http_send(request));
    if (response.status != 200)
        return Error("HTTP status " + std::to_string(response.status) + " from " + url);
    std::optional<Json> body = parse_json(response.body);
    if (!body || !body->is_object())
        return Error("no JSON object from " + url);
    return std::move(*body);
}

// A key that may sign identity tokens: RSA, for signatures, RS256 when it says.
bool is_rs256_signing_key(const Json& jwk) {
    auto use = string_member(jwk, "use");
    auto alg = string_member(jwk, "alg");
    // A missing use or alg is accepted, but the key id is required because it becomes the map key.
    return string_member(jwk, "kid") && (!use || *use == "sig") && (!alg || *alg == "RS256");
}

}  // namespace

ProviderKeys& ProviderKeys::shared() {
    // A function-local static is constructed once, even if several threads arrive together.
    static ProviderKeys keys;
    return keys;
}

Result<void> ProviderKeys::prefetch(const std::string& base_url) {
    if (cached(base_url))
        return {};
    // The null record means that whatever another caller stored in the meantime will do.
    TRY(refresh(base_url, nullptr));
    return {};
}

Result<SigningKey> ProviderKeys::find(const std::string& base_url, const std::string& kid) {
    ProviderPtr provider = cached(base_url);
    if (!provider || !provider->keys.contains(kid)) {
        auto renewed = refresh(base_url, provider);
        // A failed fetch is reported only when nothing was cached. Otherwise the old record is
        // searched below, and a key id it lacks ends as an unknown signing key.
        if (renewed.is_error() && !provider)
            return renewed.release_error();
        if (!renewed.is_error())
            provider = renewed.release_value();
    }
    auto it = provider->keys.find(kid);
    if (it == provider->keys.end())
        return Error("unknown signing key");
    // The issuer and key are copied out, so the result does not depend on the cached record.
    return SigningKey{provider->issuer, it->second};
}

ProviderKeys::ProviderPtr ProviderKeys::cached(const std::string& base_url) {
    std::lock_guard lock(m_mutex);
    auto it = m_providers.find(base_url);
    return it == m_providers.end() ? nullptr : it->second;
}

Result<ProviderKeys::ProviderPtr> ProviderKeys::refresh(const std::string& base_url,
                                                        const ProviderPtr& seen) {
    std::lock_guard fetching(m_fetch_mutex);
    // Two callers may both miss a key in the same old record. The first fetches and stores a new
    // one; the second, having waited for the lock, sees a pointer other than its own and returns
    // that record without a second fetch.
    if (ProviderPtr now = cached(base_url); now && now != seen)
        return now;
    ProviderPtr fetched = TRY(fetch(base_url));
    std::lock_guard lock(m_mutex);
    // This is reached only after a complete fetch, so a failure leaves the earlier record in
    // place.
    m_providers[base_url] = fetched;
    return fetched;
}

Result<ProviderKeys::ProviderPtr> ProviderKeys::fetch(const std::string& base_url) const {
    auto failed = [](const std::string& why) {
        return Error("could not fetch the identity provider's keys: " + why);
    };
    auto discovery = get_json(base_url + "/.well-known/openid-configuration", m_timeout);
    if (discovery.is_error())
        return failed(discovery.error());
    auto issuer = string_member(discovery.value(), "issuer");
    auto jwks_uri = string_member(discovery.value(), "jwks_uri");
    if (!issuer || issuer->empty() || !jwks_uri)
        return failed("the discovery document lacks issuer or jwks_uri");
    // The key set decides which signatures are trusted: never fetch it in the clear from afar.
    auto checked = config::check_base_url("jwks_uri", *jwks_uri);
    if (checked.is_error())
        return failed(checked.error());
    auto key_set = get_json(*jwks_uri, m_timeout);
    if (key_set.is_error())
        return failed(key_set.error());

    auto provider = std::make_shared<Provider>();
    provider->issuer = *issuer;
    auto keys = key_set.value().find("keys");
    if (keys == key_set.value().end() || !keys->is_array())
        return failed("the key set has no keys");
    for (const Json& jwk : *keys) {
        if (!is_rs256_signing_key(jwk))
            continue;
        // A key that cannot be read is left out without failing the whole set, so one odd entry
        // does not block the others.
        auto key = RsaPublicKey::from_jwk(jwk);
        // The filter above required a kid, so the optional holds a value here. If two keys share
        // an id, emplace() keeps the first.
        if (!key.is_error())
            provider->keys.emplace(*string_member(jwk, "kid"), key.release_value());
    }
    return ProviderPtr(std::move(provider));
}

}  // namespace quorvel::auth
