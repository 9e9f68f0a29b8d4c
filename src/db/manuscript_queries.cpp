/*
 * Lists, finds, edits and deletes manuscript rows. Lookups and edits of a single manuscript match
 * both its id and the user's, so another user's row looks the same as a missing one. Whole records
 * are read through select_from and read_record, which share one field table, while narrower reads
 * bring their own row function. The edits succeed even when no row matched, so a caller that needs
 * to know can ask manuscript_in_scope.
 */
#include "db/manuscript_queries.hpp"

#include "db/record_fields.hpp"
#include "db/statement.hpp"
#include "db/transaction.hpp"

namespace quorvel::db {
// The selected 1 is a placeholder; only whether a row came back matters.
Result<bool> manuscript_in_scope(Database& database, const std::string& manuscript_id,
                                 const std::string& user_sub) {
    auto found = TRY(query_first(
        database, "SELECT 1 FROM manuscripts WHERE id = ?1 AND user_sub = ?2",
        [](const Statement& row) { return row.integer(0); }, manuscript_id, user_sub));
    return found.has_value();
}

Result<void> claim_unowned_manuscripts(Database& database, const std::string& user_sub) {
    return execute(database, "UPDATE manuscripts SET user_sub = ?1 WHERE user_sub = ''", user_sub);
}

// imported_at is text, so newest first holds only while the timestamps share a format that sorts
// by time.
Result<std::vector<Manuscript>> list_manuscripts(Database& database, const std::string& user_sub) {
    return query_all(
        database,
        select_from<Manuscript>("manuscripts") + "WHERE user_sub = ?1 ORDER BY imported_at DESC",
        read_record<Manuscript>, user_sub);
}

Result<std::optional<Manuscript>> find_manuscript(Database& database, const std::string& id,
                                                  const std::string& user_sub) {
    return query_first(database,
                       select_from<Manuscript>("manuscripts") + "WHERE id = ?1 AND user_sub = ?2",
                       read_record<Manuscript>, id, user_sub);
}

// Both columns are written each time: to change only the title, pass the current author too, as an
// absent one replaces it. last_modified_at is not touched.
Result<void> update_title_and_author(Database& database, const std::string& id,
                                     const std::string& user_sub, const std::string& title,
                                     const OptText& author) {
    return execute(database,
                   "UPDATE manuscripts SET title = ?1, author = ?2 WHERE id = ?3 AND user_sub = ?4",
                   title, author, id, user_sub);
}

// The import does not store a narrator, so this is how a manuscript gets one; an absent name
// clears it.
Result<void> update_narrator(Database& database, const std::string& id, const std::string& user_sub,
                             const OptText& narrator_name) {
    return execute(database,
                   "UPDATE manuscripts SET narrator_name = ?1 WHERE id = ?2 AND user_sub = ?3",
                   narrator_name, id, user_sub);
}

Result<std::optional<StoredCopy>> find_stored_copy(Database& database, const std::string& id,
                                                   const std::string& user_sub) {
    // An empty answer means no such row, while a StoredCopy with empty members means a row that
    // records no path or format. The row function names its return type because TRY may leave it
    // early with an error.
    return query_first(
        database, "SELECT file_path, file_format FROM manuscripts WHERE id = ?1 AND user_sub = ?2",
        [](const Statement& row) -> Result<StoredCopy> {
            return StoredCopy{TRY(row.optional_text(0)), TRY(row.optional_text(1))};
        },
        id, user_sub);
}

// In SQL, joining text with NULL gives NULL, which is not text to read, so the filter drops such
// rows first. Id "a1" with format "txt" gives "a1.txt".
Result<std::vector<std::string>> stored_copy_names(Database& database) {
    return query_all(
        database, "SELECT id || '.' || file_format FROM manuscripts WHERE file_format IS NOT NULL",
        [](const Statement& row) { return row.text(0); });
}

Result<void> delete_manuscript_rows(Database& database, const std::string& id,
                                    const std::string& user_sub) {
    Transaction transaction = TRY(Transaction::begin(database));
    // The links hold no manuscript id and are found through the scenes, so this must run before
    // the scenes are deleted; afterwards the subquery would be empty and the links would stay.
    TRY(execute(database,
                "DELETE FROM scene_characters WHERE scene_id IN "
                "(SELECT id FROM scenes WHERE manuscript_id = ?1)",
                id));
    TRY(execute(database, "DELETE FROM analysis_cache WHERE manuscript_id = ?1", id));
    TRY(execute(database, "DELETE FROM characters WHERE manuscript_id = ?1", id));
    TRY(execute(database, "DELETE FROM scenes WHERE manuscript_id = ?1", id));
    TRY(execute(database, "DELETE FROM manuscripts WHERE id = ?1 AND user_sub = ?2", id, user_sub));
    return transaction.commit();
}

}  // namespace quorvel::db
