/*
 * Reads and changes characters and the scene_characters rows that link them to scenes. Deleting
 * and merging touch both tables, so they run in a Transaction and commit as their last step. In
 * both, the links are dealt with before the character row goes, so none is left pointing to a
 * deleted character.
 */
#include "db/character_queries.hpp"

#include "db/record_fields.hpp"
#include "db/statement.hpp"
#include "db/transaction.hpp"

namespace quorvel::db {

Result<std::optional<std::string>> character_in_scope(Database& database,
                                                      const std::string& character_id,
                                                      const std::string& user_sub) {
    // The inner join gives no row both for an unknown character and for another user's, so the
    // caller cannot tell the two apart.
    return query_first(
        database,
        "SELECT c.manuscript_id FROM characters c JOIN manuscripts m ON m.id = c.manuscript_id "
        "WHERE c.id = ?1 AND m.user_sub = ?2",
        [](const Statement& row) { return row.text(0); }, character_id, user_sub);
}

Result<std::vector<Character>> list_characters(Database& database,
                                               const std::string& manuscript_id) {
    return query_all(database,
                     select_from<Character>("characters") +
                         "WHERE manuscript_id = ?1 ORDER BY total_appearances DESC",
                     read_record<Character>, manuscript_id);
}

Result<Character> insert_confirmed_character(Database& database, const std::string& id,
                                             const std::string& manuscript_id,
                                             const std::string& name, const OptText& aliases,
                                             const std::string& extracted_at) {
    Character character;
    character.id = id;
    character.manuscript_id = manuscript_id;
    character.canonical_name = name;
    character.aliases = aliases;
    // A stored 0 sorts ahead of the NULL counts in list_characters().
    character.total_appearances = 0;
    character.extracted_at = extracted_at;
    character.confidence = 1.0;
    character.nlp_verified = true;
    TRY(insert_record(database, "characters", character));
    return character;
}

Result<void> delete_character_rows(Database& database, const std::string& character_id) {
    Transaction transaction = TRY(Transaction::begin(database));
    // If either statement fails, TRY returns before commit() is reached.
    TRY(execute(database, "DELETE FROM scene_characters WHERE character_id = ?1", character_id));
    TRY(execute(database, "DELETE FROM characters WHERE id = ?1", character_id));
    return transaction.commit();
}

Result<void> mark_character_approved(Database& database, const std::string& character_id) {
    return execute(database,
                   "UPDATE characters SET nlp_verified = 1, context_snippets = NULL WHERE id = ?1",
                   character_id);
}

// The two ids must differ, because the closing steps delete whatever still carries source_id.
Result<void> merge_character_rows(Database& database, const std::string& source_id,
                                  const std::string& target_id) {
    Transaction transaction = TRY(Transaction::begin(database));
    // OR IGNORE skips a link that would break a uniqueness rule and leaves it on the source; the
    // DELETE below clears it. With the source in scenes 1 and 2 and the target in 2, link 1 moves
    // and the source's link 2 is dropped.
    TRY(execute(database,
                "UPDATE OR IGNORE scene_characters SET character_id = ?1 WHERE character_id = ?2",
                target_id, source_id));
    TRY(execute(database, "DELETE FROM scene_characters WHERE character_id = ?1", source_id));
    // Here ?1 is the source and ?2 the target, the reverse of the link update above. The source
    // row must still exist for the inner SELECT: 7 and 5 mentions give 12, and a NULL source count
    // adds 0.
    TRY(execute(database,
                "UPDATE characters SET total_appearances = total_appearances + "
                "COALESCE((SELECT total_appearances FROM characters WHERE id = ?1), 0) "
                "WHERE id = ?2",
                source_id, target_id));
    TRY(execute(database, "DELETE FROM characters WHERE id = ?1", source_id));
    return transaction.commit();
}

}  // namespace quorvel::db
