// Work on one manuscript only when it is the signed-in user's.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "commands/context.hpp"
#include "commands/require_user_sub.hpp"
#include "db/manuscript_queries.hpp"
#include "util/result.hpp"

namespace quorvel::commands {

// Runs `work(database)` under the DbState lock. A manuscript that does not exist or is another
// user's gets the answer of one without data: an empty list, none, or success without a change.
template <typename Work>
auto in_user_manuscript(Context& context, const std::string& manuscript_id, Work work)
    -> decltype(work(std::declval<db::Database&>())) {
    using Answer = decltype(work(std::declval<db::Database&>()));
    auto library = TRY(open_user_library(context));
    if (!TRY(db::manuscript_in_scope(*library.db, manuscript_id, library.user_sub))) {
        if constexpr (std::is_void_v<typename Answer::ValueType>)
            return Answer();
        else
            return typename Answer::ValueType{};
    }
    return work(*library.db);
}

}  // namespace quorvel::commands
