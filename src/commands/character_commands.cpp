/*
 * Lists, adds, deletes, approves and merges characters within the signed-in user's manuscripts.
 * The changing commands open the user's library, check the scope of the ids they were given and
 * only then write, all on the same open library. An id out of scope is answered in two ways:
 * deleting, approving or merging from it succeeds without a change, while adding to such a
 * manuscript or merging into such a character fails with the foreign key text.
 */
#include "commands/character_commands.hpp"

#include "commands/require_user_sub.hpp"
#include "commands/user_manuscript.hpp"
#include "db/character_queries.hpp"
#include "db/manuscript_queries.hpp"
#include "text/white_space.hpp"
#include "util/random.hpp"
#include "util/time.hpp"

namespace quorvel::commands {
namespace {

// What SQLite says when a row would point at a missing one; the page knows this text.
constexpr const char* FOREIGN_KEY_FAILED = "FOREIGN KEY constraint failed";

}  // namespace

Result<std::vector<db::Character>> get_characters(Context& context,
                                                  const std::string& manuscript_id) {
    return in_user_manuscript(context, manuscript_id, [&](db::Database& database) {
        return db::list_characters(database, manuscript_id);
    });
}

Result<void> check_character_name(std::string_view name) {
    if (text::trim(name).empty())
        return Error("name cannot be empty");
    return {};
}

Result<db::Character> add_character(Context& context, const std::string& manuscript_id,
                                    const std::string& name,
                                    const std::optional<std::string>& aliases) {
    TRY(check_character_name(name));
    std::string trimmed(text::trim(name));
    auto library = TRY(open_user_library(context));
    // SQLite's own constraint would stop only a manuscript that does not exist. One of another
    // user does exist, so it has to be refused here, with the same text.
    if (!TRY(db::manuscript_in_scope(*library.db, manuscript_id, library.user_sub)))
        return Error(FOREIGN_KEY_FAILED);
    return db::insert_confirmed_character(*library.db, new_uuid_v4(), manuscript_id, trimmed,
                                          aliases, now_rfc3339());
}

Result<void> delete_character(Context& context, const std::string& character_id) {
    auto library = TRY(open_user_library(context));
    // Success without a write, so deleting the same character twice gives no error the second
    // time.
    if (!TRY(db::character_in_scope(*library.db, character_id, library.user_sub)))
        return {};
    return db::delete_character_rows(*library.db, character_id);
}

Result<void> approve_character(Context& context, const std::string& character_id) {
    auto library = TRY(open_user_library(context));
    // mark_character_approved receives only the id and not the user, so this check has to come
    // before it.
    if (!TRY(db::character_in_scope(*library.db, character_id, library.user_sub)))
        return {};
    return db::mark_character_approved(*library.db, character_id);
}

Result<void> merge_characters(Context& context, const std::string& source_id,
                              const std::string& target_id) {
    // Opened before the ids are compared, so even a merge into itself fails when the library
    // cannot be opened.
    auto library = TRY(open_user_library(context));
    // Merging a character into itself would only delete it.
    if (source_id == target_id)
        return {};
    // Kept, unlike in the other commands, because the target's manuscript is compared with it
    // below.
    auto source_manuscript = TRY(db::character_in_scope(*library.db, source_id, library.user_sub));
    if (!source_manuscript)
        return {};
    // A target that is missing, another user's or in another manuscript would leave the source's
    // links pointing nowhere or across manuscripts.
    auto target_manuscript = TRY(db::character_in_scope(*library.db, target_id, library.user_sub));
    // One comparison covers each bad target. The source's manuscript is known to be present here,
    // so an empty result differs from it just as another manuscript does: with the source in A, a
    // target in B or in none fails, and only one in A goes on.
    if (target_manuscript != source_manuscript)
        return Error(FOREIGN_KEY_FAILED);
    return db::merge_character_rows(*library.db, source_id, target_id);
}

}  // namespace quorvel::commands
