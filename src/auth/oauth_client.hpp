// The fixed parts of the program's OAuth client registration with the identity provider.
#pragma once

#include <chrono>
#include <string>

#include "config/settings.hpp"

namespace quorvel::auth {

// What the loopback listener puts in front of the request path to rebuild the callback URL.
inline std::string redirect_origin(const config::Settings& settings) {
    return "http://localhost:" + std::to_string(settings.redirect_port);
}
inline std::string redirect_uri(const config::Settings& settings) {
    return redirect_origin(settings) + "/callback";
}
inline constexpr const char* AUTH_SCOPE = "openid profile email offline_access";

// A provider that never answers must not hold a sign-in or the start-up refresh forever.
inline constexpr std::chrono::milliseconds TOKEN_REQUEST_TIMEOUT{30000};
inline constexpr std::chrono::milliseconds DISCOVERY_TIMEOUT{10000};

}  // namespace quorvel::auth
