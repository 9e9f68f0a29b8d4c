/*
 * Turns the sign-in state into a user id and, for library work, pairs it with the locked database;
 * without a user the database lock is not tried.
 */
#include "commands/require_user_sub.hpp"

namespace quorvel::commands {

Result<std::string> require_user_sub(auth::AuthStateWrapper& auth) {
    auto state = TRY(auth.lock());
    if (!state->user_sub || state->user_sub->empty())
        return Error(NOT_AUTHENTICATED);
    return *state->user_sub;
}

Result<UserLibrary> open_user_library(Context& context) {
    std::string user_sub = TRY(require_user_sub(context.auth));
    auto db = TRY(context.db.lock());
    return UserLibrary{std::move(user_sub), std::move(db)};
}

}  // namespace quorvel::commands
