// The identity provider's issuer and signing keys, fetched from its discovery document and key
// set and kept in memory.
//
// Fetching can take up to two network round trips, so the cache is meant to be filled ahead
// (prefetch from a worker) and the main thread then rarely waits. A key id that the cache does not
// know makes it fetch again: the provider may have rotated its keys. A failed fetch keeps what was
// cached, so a restore works without a connection once the keys have been seen.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "auth/oauth_client.hpp"
#include "auth/rsa_public_key.hpp"
#include "util/result.hpp"

namespace quorvel::auth {

struct SigningKey {
    std::string issuer;
    RsaPublicKey key;
};

class ProviderKeys {
public:
    explicit ProviderKeys(std::chrono::milliseconds timeout = DISCOVERY_TIMEOUT)
        : m_timeout(timeout) {}

    // The process's cache, shared by every command.
    static ProviderKeys& shared();

    // Fetches the provider under base_url unless it is cached already.
    Result<void> prefetch(const std::string& base_url);

    // The issuer and the signing key that kid names.
    Result<SigningKey> find(const std::string& base_url, const std::string& kid);

private:
    struct Provider {
        std::string issuer;
        std::map<std::string, RsaPublicKey> keys;
    };
    using ProviderPtr = std::shared_ptr<const Provider>;

    ProviderPtr cached(const std::string& base_url);
    // Fetches unless another caller replaced `seen` while this one waited for its turn.
    Result<ProviderPtr> refresh(const std::string& base_url, const ProviderPtr& seen);
    Result<ProviderPtr> fetch(const std::string& base_url) const;

    std::chrono::milliseconds m_timeout;
    std::mutex m_fetch_mutex;  // one fetch at a time: a second caller waits for its result
    std::mutex m_mutex;
    std::map<std::string, ProviderPtr> m_providers;
};

}  // namespace quorvel::auth
