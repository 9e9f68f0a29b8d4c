// The refresh token in the desktop's Secret Service (service "quorvel", account "refresh_token").
//
// Every call is bounded: a service that does not answer (or waits on a prompt nobody sees) is
// cancelled after the time limit and reported, instead of blocking for the bus's own 25 seconds.
// There is no fallback: without a working Secret Service the token is simply not kept.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string_view>

#include "auth/credential_store.hpp"
#include "util/result.hpp"

namespace quorvel::auth {

inline constexpr std::size_t MAX_REFRESH_TOKEN_UTF16_UNITS = 1280;
inline constexpr std::chrono::milliseconds SECRET_SERVICE_TIMEOUT{10000};

// Refuses a token longer than 1280 UTF-16 code units (2560 bytes), before anything is written.
Result<void> check_refresh_token_size(std::string_view token);

std::unique_ptr<CredentialStore> make_secret_service_store(
    std::chrono::milliseconds timeout = SECRET_SERVICE_TIMEOUT);

}  // namespace quorvel::auth
