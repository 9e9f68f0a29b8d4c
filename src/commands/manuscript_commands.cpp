/*
 * Each command opens the user's library, which checks the sign-in and takes the database lock,
 * then passes the user's id to the query along with any manuscript id. The lock lasts until the
 * command returns, except in deletion, which lets go of it before touching files.
 */
#include "commands/manuscript_commands.hpp"

#include "commands/require_user_sub.hpp"
#include "commands/stored_copy.hpp"
#include "db/manuscript_queries.hpp"
#include "text/white_space.hpp"

namespace quorvel::commands {

Result<std::vector<db::Manuscript>> get_manuscripts(Context& context) {
    auto library = TRY(open_user_library(context));
    // Claiming is best effort: a failure here must not hide the user's own manuscripts.
    (void)db::claim_unowned_manuscripts(*library.db, library.user_sub);
    return db::list_manuscripts(*library.db, library.user_sub);
}

Result<std::optional<db::Manuscript>> get_manuscript(Context& context, const std::string& id) {
    auto library = TRY(open_user_library(context));
    return db::find_manuscript(*library.db, id, library.user_sub);
}

Result<void> update_manuscript(Context& context, const std::string& manuscript_id,
                               const std::string& title, const std::optional<std::string>& author) {
    auto library = TRY(open_user_library(context));
    // An author of " Ann " is stored as "Ann"; one of spaces alone becomes an empty text, not
    // NULL.
    std::optional<std::string> trimmed_author;
    if (author)
        trimmed_author = std::string(text::trim(*author));
    return db::update_title_and_author(*library.db, manuscript_id, library.user_sub,
                                       std::string(text::trim(title)), trimmed_author);
}

Result<void> set_narrator(Context& context, const std::string& manuscript_id,
                          const std::optional<std::string>& narrator_name) {
    auto library = TRY(open_user_library(context));
    return db::update_narrator(*library.db, manuscript_id, library.user_sub, narrator_name);
}

Result<void> delete_manuscript(Context& context, const std::string& id) {
    db::StoredCopy copy;
    {
        auto library = TRY(open_user_library(context));
        // Read before the rows go, while the copy can still be looked up. Finding nothing counts
        // as success, so deleting twice is harmless.
        auto found = TRY(db::find_stored_copy(*library.db, id, library.user_sub));
        if (!found)
            return {};
        // A failure here returns before the file work, so a manuscript that stays keeps its source
        // copy.
        TRY(db::delete_manuscript_rows(*library.db, id, library.user_sub));
        copy = std::move(*found);
    }
    // The file work runs without the database lock.
    remove_stored_copy(context.data_dir, id, copy);
    return {};
}

}  // namespace quorvel::commands
