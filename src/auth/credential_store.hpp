// Where the refresh token survives a restart: the Secret Service in the application, memory in
// unit tests.
#pragma once

#include <optional>
#include <string>

#include "util/result.hpp"

namespace quorvel::auth {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual Result<void> save(const std::string& token) = 0;
    // Nothing stored is no error.
    virtual Result<std::optional<std::string>> load() = 0;
    virtual Result<void> remove() = 0;
};

}  // namespace quorvel::auth
