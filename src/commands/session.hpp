// The session commands: sign out, read the tokens, adopt kept tokens, renew from the stored
// refresh token.
#pragma once

#include <string>

#include "auth/auth_state.hpp"
#include "commands/context.hpp"
#include "util/result.hpp"

namespace quorvel::commands {

// Clears the whole sign-in and the stored refresh token, and stops the kept-job collection; a
// failing credential store is ignored.
Result<void> auth_logout(Context& context);

Result<auth::AuthTokens> get_auth_state(Context& context);

// Adopts tokens the page kept, after the identity token has passed validation.
Result<void> auth_restore_session(Context& context, const std::string& access_token,
                                  const std::string& id_token);

// Blocks on the token endpoint: runs as a task.
Result<auth::AuthTokens> auth_try_refresh(Context& context);

}  // namespace quorvel::commands
