// Who is signed in, and the library as that user sees it.
//
// Every command over stored data starts here: it copies the user's id out of the sign-in state,
// releases that lock, and only then takes the database lock, so no code holds both.
#pragma once

#include <string>

#include "auth/auth_state.hpp"
#include "commands/context.hpp"
#include "db/database.hpp"
#include "util/result.hpp"

namespace quorvel::commands {

inline constexpr const char* NOT_AUTHENTICATED = "Not authenticated";

// The signed-in user's id, or "Not authenticated". An empty id counts as nobody: it would
// otherwise match every manuscript that has no owner.
Result<std::string> require_user_sub(auth::AuthStateWrapper& auth);

struct UserLibrary {
    std::string user_sub;
    db::DbState::Locked db;
};

// require_user_sub, then the DbState lock, held until the value goes.
Result<UserLibrary> open_user_library(Context& context);

}  // namespace quorvel::commands
