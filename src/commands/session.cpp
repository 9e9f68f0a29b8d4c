/*
 * Changes who is signed in and ties the background collection to it: restoring or refreshing a
 * session starts one, signing out stops it.
 */
#include "commands/session.hpp"

#include <chrono>

#include "auth/id_token_validator.hpp"
#include "auth/provider_keys.hpp"
#include "auth/token_session.hpp"
#include "commands/kept_job_collection.hpp"

namespace quorvel::commands {

Result<void> auth_logout(Context& context) {
    {
        // Cleared before the signal is raised: a collection that already read the user holds the
        // old signal and is stopped, and one starting later finds no user.
        auto state = TRY(context.auth.lock());
        *state = auth::AuthState{};
    }
    // The collection acts for the user who signed in; it ends with the sign-in.
    context.flights->stop_collections();
    // Signing out must work even when the keyring does not.
    (void)context.credentials.remove();
    return {};
}

Result<auth::AuthTokens> get_auth_state(Context& context) {
    auto state = TRY(context.auth.lock());
    return auth::AuthTokens{state->access_token, state->id_token};
}

Result<void> auth_restore_session(Context& context, const std::string& access_token,
                                  const std::string& id_token) {
    // Validated before the state is touched, so a rejected token leaves the current sign-in as it
    // was.
    std::string user_sub =
        TRY(auth::validate_id_token(id_token, context.settings, auth::ProviderKeys::shared(),
                                    std::chrono::system_clock::now()));
    {
        auto state = TRY(context.auth.lock());
        state->access_token = access_token;
        state->id_token = id_token;
        state->user_sub = std::move(user_sub);
    }
    // Called after the block above, because it takes the sign-in lock itself and reads the user
    // just stored.
    collect_kept_jobs(context);
    return {};
}

Result<auth::AuthTokens> auth_try_refresh(Context& context) {
    auth::AuthTokens tokens =
        TRY(auth::refresh_session(context.auth, context.credentials, context.settings));
    collect_kept_jobs(context);
    return tokens;
}

}  // namespace quorvel::commands
