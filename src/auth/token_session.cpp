/*
 * Completes a sign-in from its callback URL, or renews one with the refresh token read from the
 * credential store. Both paths then run alike: request_tokens yields a TokenAnswer,
 * keep_refresh_token saves the refresh token if one came, and adopt_tokens writes the answer to
 * the shared state and returns the access and ID tokens.
 */
#include "auth/token_session.hpp"

#include <cstdio>

#include "auth/callback_url.hpp"
#include "auth/jwt.hpp"
#include "auth/token_client.hpp"

namespace quorvel::auth {
namespace {

// An answer without a refresh token leaves the stored entry untouched.
void keep_refresh_token(CredentialStore& store, const std::optional<std::string>& token,
                        const char* diagnostic) {
    if (!token)
        return;
    auto saved = store.save(*token);
    if (saved.is_error())
        std::fprintf(stderr, "%s: %s\n", diagnostic, saved.error().c_str());
}

enum class PendingSignIn {
    End,   // the exchange completes the pending sign-in
    Keep,  // a refresh leaves a pending sign-in alone
};

// The fields change under one lock, so another holder of it cannot see a new access token beside
// the previous subject.
Result<AuthTokens> adopt_tokens(AuthStateWrapper& state, TokenAnswer answer,
                                PendingSignIn pending) {
    {
        auto locked = TRY(state.lock());
        // Copied, not moved, because the return below still needs both strings.
        locked->access_token = answer.access_token;
        locked->id_token = answer.id_token;
        locked->refresh_token = std::move(answer.refresh_token);
        locked->user_sub = decode_jwt_subject(answer.id_token);
        // With both cleared, a repeated callback of the same sign-in stops at "No code verifier
        // stored".
        if (pending == PendingSignIn::End) {
            locked->code_verifier.reset();
            locked->csrf_state.reset();
        }
    }
    return AuthTokens{std::move(answer.access_token), std::move(answer.id_token)};
}

}  // namespace

Result<AuthTokens> exchange_callback_code(AuthStateWrapper& state, CredentialStore& store,
                                          const config::Settings& settings,
                                          std::string_view callback_url,
                                          std::chrono::milliseconds timeout) {
    CallbackCode callback = TRY(parse_callback_url(callback_url));
    std::string code_verifier;
    std::string csrf_state;
    {
        auto locked = TRY(state.lock());
        if (!locked->code_verifier)
            return Error("No code verifier stored");
        if (!locked->csrf_state)
            return Error("No CSRF state stored");
        code_verifier = *locked->code_verifier;
        csrf_state = *locked->csrf_state;
    }
    // Compared before the request, so the code of a callback that does not match the pending
    // sign-in is not sent to the provider.
    if (callback.state != csrf_state)
        return Error("CSRF state mismatch — possible CSRF attack");

    TokenAnswer answer =
        TRY(request_tokens(settings, code_exchange_form(settings, code_verifier, callback.code),
                           TokenGrant::AuthorizationCode, timeout));
    // Must come before adopt_tokens, which takes the answer by move and would leave no refresh
    // token here to save.
    keep_refresh_token(store, answer.refresh_token, "Failed to save refresh token to keychain");
    return adopt_tokens(state, std::move(answer), PendingSignIn::End);
}

Result<AuthTokens> refresh_session(AuthStateWrapper& state, CredentialStore& store,
                                   const config::Settings& settings,
                                   std::chrono::milliseconds timeout) {
    // An unreadable store and a missing entry both return before any request, with the state
    // unchanged.
    std::optional<std::string> stored = TRY(store.load());
    if (!stored)
        return Error("No refresh token stored");

    TokenAnswer answer = TRY(request_tokens(settings, refresh_form(settings, *stored),
                                            TokenGrant::RefreshToken, timeout));
    keep_refresh_token(store, answer.refresh_token, "Failed to save rotated refresh token");
    return adopt_tokens(state, std::move(answer), PendingSignIn::Keep);
}

}  // namespace quorvel::auth
