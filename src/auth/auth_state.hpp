// The sign-in of the process's one user, kept in memory only.
#pragma once

#include <optional>
#include <string>

#include "util/guarded.hpp"
#include "util/json.hpp"

namespace quorvel::auth {

struct AuthState {
    std::optional<std::string> access_token;
    std::optional<std::string> id_token;
    std::optional<std::string> refresh_token;
    std::optional<std::string> code_verifier;
    std::optional<std::string> csrf_state;
    std::optional<std::string> user_sub;
};

// Held only for a few field reads or writes: never across a network request or a database call.
using AuthStateWrapper = Guarded<AuthState>;

// The reply of get_auth_state and auth_try_refresh.
struct AuthTokens {
    std::optional<std::string> access_token;
    std::optional<std::string> id_token;
};

inline Json to_json(const AuthTokens& tokens) {
    Json json = Json::object();
    json["access_token"] = tokens.access_token ? Json(*tokens.access_token) : Json(nullptr);
    json["id_token"] = tokens.id_token ? Json(*tokens.id_token) : Json(nullptr);
    return json;
}

}  // namespace quorvel::auth
