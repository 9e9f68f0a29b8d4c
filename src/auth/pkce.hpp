// The start of an authorization-code sign-in with PKCE (S256).
#pragma once

#include <string>
#include <string_view>

#include "config/settings.hpp"
#include "util/result.hpp"

namespace quorvel::auth {

struct PkceStart {
    std::string code_verifier;   // 32 random bytes, base64url: 43 characters
    std::string code_challenge;  // base64url SHA-256 of the verifier: 43 characters
    std::string state;           // 16 random bytes, base64url: 22 characters
};

// Fresh values from the system's secure random source.
Result<PkceStart> new_pkce_start();

std::string code_challenge_s256(std::string_view code_verifier);

// The provider's authorize page for this sign-in.
std::string authorize_url(const config::Settings& settings, const PkceStart& start);

}  // namespace quorvel::auth
