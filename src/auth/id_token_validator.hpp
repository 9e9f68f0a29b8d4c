// Checking an identity token that comes from outside (the page kept it from an earlier run)
// before the program adopts the user id in it.
//
// Only RS256 is accepted, signed by a key of the provider's published key set; the issuer is the
// one the provider's discovery document names, the audience the program's client id, the token
// unexpired and its subject a non-empty string.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "auth/provider_keys.hpp"
#include "config/settings.hpp"
#include "util/result.hpp"

namespace quorvel::auth {

// Clocks drift a little between the provider and this machine.
inline constexpr std::chrono::seconds EXPIRY_LEEWAY{60};

// The token's subject (the user id), or why the token is refused.
Result<std::string> validate_id_token(std::string_view token, const config::Settings& settings,
                                      ProviderKeys& keys,
                                      std::chrono::system_clock::time_point now);

}  // namespace quorvel::auth
