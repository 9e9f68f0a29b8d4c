// Turning a provider's answer into the signed-in state: the code exchange that ends a sign-in and
// the refresh that renews it.
//
// Neither holds the state's lock across the network request or the credential store. The
// exchange locks twice (check the pending sign-in, then adopt the tokens); a failure before the
// adoption leaves the pending verifier and state in place, so a later callback of the same sign-in
// can still complete it. Failing to keep a new refresh token is only a diagnostic line: the
// sign-in itself has succeeded, and the entry stored before stays.
#pragma once

#include <chrono>
#include <string_view>

#include "auth/auth_state.hpp"
#include "auth/credential_store.hpp"
#include "auth/oauth_client.hpp"
#include "config/settings.hpp"
#include "util/result.hpp"

namespace quorvel::auth {

// Checks the callback against the pending sign-in, exchanges its code and adopts the tokens.
Result<AuthTokens> exchange_callback_code(
    AuthStateWrapper& state, CredentialStore& store, const config::Settings& settings,
    std::string_view callback_url, std::chrono::milliseconds timeout = TOKEN_REQUEST_TIMEOUT);

// New tokens from the stored refresh token; a rotated refresh token replaces the stored one.
Result<AuthTokens> refresh_session(AuthStateWrapper& state, CredentialStore& store,
                                   const config::Settings& settings,
                                   std::chrono::milliseconds timeout = TOKEN_REQUEST_TIMEOUT);

}  // namespace quorvel::auth
