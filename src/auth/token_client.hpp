// Requests to the identity provider's token endpoint: the authorization-code grant with PKCE and
// the refresh-token grant.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "auth/oauth_client.hpp"
#include "config/settings.hpp"
#include "util/json_fwd.hpp"
#include "util/result.hpp"

namespace quorvel::auth {

enum class TokenGrant {
    AuthorizationCode,
    RefreshToken,
};

struct TokenAnswer {
    std::string access_token;
    std::string id_token;
    std::optional<std::string> refresh_token;
};

// The members of a token answer that count, each only when it is a JSON string. A provider error
// comes first; the missing-token texts name the grant.
Result<TokenAnswer> read_token_response(const Json& answer, TokenGrant grant);

// The form bodies, fields in the provider's documented order.
std::string code_exchange_form(const config::Settings& settings, const std::string& code_verifier,
                               const std::string& code);
std::string refresh_form(const config::Settings& settings, const std::string& refresh_token);

// POSTs the form to "/oauth/token"; the body decides, not the HTTP status.
Result<TokenAnswer> request_tokens(const config::Settings& settings, const std::string& form,
                                   TokenGrant grant,
                                   std::chrono::milliseconds timeout = TOKEN_REQUEST_TIMEOUT);

}  // namespace quorvel::auth
