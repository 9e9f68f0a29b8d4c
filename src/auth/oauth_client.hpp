// The fixed parts of the program's OAuth client registration with the identity provider.
#pragma once

#include <chrono>
#include <cstdint>

namespace quorvel::auth {

inline constexpr const char* REDIRECT_URI = "http://localhost:9742/callback";
// What the loopback listener puts in front of the request path to rebuild the callback URL.
inline constexpr const char* REDIRECT_ORIGIN = "http://localhost:9742";
inline constexpr std::uint16_t REDIRECT_PORT = 9742;
inline constexpr const char* AUTH_SCOPE = "openid profile email offline_access";

// A provider that never answers must not hold a sign-in or the start-up refresh forever.
inline constexpr std::chrono::milliseconds TOKEN_REQUEST_TIMEOUT{30000};
inline constexpr std::chrono::milliseconds DISCOVERY_TIMEOUT{10000};

}  // namespace quorvel::auth
