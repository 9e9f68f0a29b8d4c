/*
 * Lists the characters of a manuscript that are still unverified and applies a verdict to one of
 * them. Pending means nlp_verified is 0, and both verdicts test that in the SQL itself, so a late
 * verdict changes nothing. Confirming sets the flag; rejecting deletes the character's links and
 * then its row in one transaction.
 */
#include "db/pending_characters.hpp"

#include "db/statement.hpp"
#include "db/transaction.hpp"

namespace quorvel::db {

Result<std::optional<std::string>> find_manuscript_language(Database& database,
                                                            const std::string& manuscript_id,
                                                            const std::string& user_sub) {
    auto found = TRY(query_first(
        database, "SELECT language_code FROM manuscripts WHERE id = ?1 AND user_sub = ?2",
        [](const Statement& row) { return row.optional_text(0); }, manuscript_id, user_sub));
    // Three cases collapse into one empty answer: no row, a NULL language and an empty text. The
    // order of the tests matters, as each one makes the next dereference valid.
    if (!found || !*found || (*found)->empty())
        return std::optional<std::string>();
    return std::move(*found);
}

Result<std::vector<PendingCharacter>> list_pending_characters(Database& database,
                                                              const std::string& manuscript_id) {
    return query_all(
        database,
        "SELECT id, canonical_name, context_snippets FROM characters "
        "WHERE manuscript_id = ?1 AND nlp_verified = 0",
        [](const Statement& row) -> Result<PendingCharacter> {
            return PendingCharacter{TRY(row.text(0)), TRY(row.text(1)), TRY(row.optional_text(2))};
        },
        manuscript_id);
}

// The changed row count must be read straight after the update. A first confirmation changes one
// row and gives true; a second finds the flag already 1 and gives false.
Result<bool> confirm_pending_character(Database& database, const std::string& character_id) {
    TRY(execute(database,
                "UPDATE characters SET nlp_verified = 1 WHERE id = ?1 AND nlp_verified = 0",
                character_id));
    return changed_rows(database) > 0;
}

Result<void> reject_pending_character(Database& database, const std::string& character_id) {
    Transaction transaction = TRY(Transaction::begin(database));
    // A link has no flag of its own, so the character's row is consulted. The links must go first:
    // once the character is deleted, EXISTS would be false and they would remain.
    TRY(execute(database,
                "DELETE FROM scene_characters WHERE character_id = ?1 AND EXISTS "
                "(SELECT 1 FROM characters WHERE id = ?1 AND nlp_verified = 0)",
                character_id));
    // Repeats the pending test, so a character verified in the meantime keeps both its links and
    // its row.
    TRY(execute(database, "DELETE FROM characters WHERE id = ?1 AND nlp_verified = 0",
                character_id));
    return transaction.commit();
}

}  // namespace quorvel::db
