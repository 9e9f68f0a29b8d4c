// Signing in with the identity provider: the start, and the two ways a sign-in comes back.
//
// auth_login keeps a fresh PKCE verifier and state as the pending sign-in, starts the one-shot
// loopback listener and opens the authorize page in the browser. The browser's redirect reaches
// the listener; a "quorvel://callback" link reaches deep_link_sign_in. Both end in the code
// exchange, which adopts the tokens, emits "auth-complete" and brings the window to the front;
// a failure is one line on standard error and the event "auth-error".
#pragma once

#include <string>

#include "commands/context.hpp"
#include "util/result.hpp"

namespace quorvel::commands {

Result<void> auth_login(Context& context);

// Completes a sign-in from a "quorvel://callback?code=…&state=…" link and reports its own failure.
// Waits for the token endpoint: the deep-link handler runs it as a task.
void deep_link_sign_in(Context& context, const std::string& url);

// Starts fetching the provider's discovery document and key set on a worker, so a later
// auth_restore_session on the main thread finds them cached. Call once at start-up.
void prefetch_identity_keys(Context& context);

}  // namespace quorvel::commands
