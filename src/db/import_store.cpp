/*
 * Writes one imported manuscript with its scenes, characters and scene links in a single
 * transaction. store_import opens the transaction, write_rows fills it, the caller's hook runs,
 * and only then comes the commit. Inside write_rows the order is fixed: manuscript, scenes, listed
 * characters, updates to those, then new characters, because later steps use ids or names that
 * earlier ones stored. Rows written in loops go through RepeatedStatement, and the timestamps all
 * come from the manuscript's imported_at.
 */
#include "db/import_store.hpp"

#include "db/statement.hpp"
#include "db/transaction.hpp"
#include "text/utf8.hpp"

namespace quorvel::db {
namespace {

// Counted in characters, so the byte length varies: 300 two-byte letters make a preview of 600
// bytes.
constexpr std::size_t PREVIEW_CHARS = 300;

// Twelve columns take eleven values: ?9 fills both imported_at and last_modified_at, so a fresh
// import counts as last modified when it was imported.
constexpr const char* INSERT_MANUSCRIPT = R"sql(
INSERT INTO manuscripts
    (id, title, author, file_path, file_format, word_count, language_code,
     version_hash, imported_at, last_modified_at, narrative_perspective, user_sub)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?9, ?10, ?11))sql";

// The scene is stored with its preview and its full content. location and timeline_marker start as
// NULL, since ImportedScene carries neither.
constexpr const char* INSERT_SCENE = R"sql(
INSERT INTO scenes
    (id, manuscript_id, chapter_number, scene_number, position,
     title, content_preview, word_count, location, timeline_marker, synopsis, content)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, NULL, NULL, ?9, ?10))sql";

// A listed character starts verified, with no scenes and no appearances; UPDATE_LISTED_CHARACTER
// fills those in if a candidate matched it.
constexpr const char* INSERT_LISTED_CHARACTER = R"sql(
INSERT INTO characters
    (id, manuscript_id, canonical_name, aliases, archetype,
     first_scene_id, last_scene_id, total_appearances, extracted_at,
     confidence, nlp_verified)
VALUES (?1, ?2, ?3, ?4, ?5, NULL, NULL, 0, ?6, ?7, 1))sql";

// Matches by name within the manuscript, since an update carries no id. The aliases are
// overwritten, not merged, while the archetype from the listing stays.
constexpr const char* UPDATE_LISTED_CHARACTER = R"sql(
UPDATE characters SET
    total_appearances = ?1,
    first_scene_id    = ?2,
    last_scene_id     = ?3,
    aliases           = ?4,
    extracted_at      = ?5,
    confidence        = ?6,
    nlp_verified      = 1
WHERE manuscript_id = ?7 AND canonical_name = ?8)sql";

// Scene links need a character id, so it is read back by the same two keys the update matches.
constexpr const char* FIND_CHARACTER_ID =
    "SELECT id FROM characters WHERE manuscript_id = ?1 AND canonical_name = ?2";

// Unlike a listed character, a new one arrives with its scenes and count already known, has no
// archetype, and may be unverified.
constexpr const char* INSERT_NEW_CHARACTER = R"sql(
INSERT INTO characters
    (id, manuscript_id, canonical_name, aliases, archetype,
     first_scene_id, last_scene_id, total_appearances, extracted_at,
     confidence, nlp_verified, context_snippets)
VALUES (?1, ?2, ?3, ?4, NULL, ?5, ?6, ?7, ?8, ?9, ?10, ?11))sql";

// OR IGNORE skips a row that would break a uniqueness constraint instead of failing the import; it
// does not excuse a broken foreign key.
constexpr const char* INSERT_LINK =
    "INSERT OR IGNORE INTO scene_characters (scene_id, character_id) VALUES (?1, ?2)";

// Stays on a listed character that no update names; otherwise the update's confidence replaces it.
constexpr double LISTED_CONFIDENCE = 0.5;

// One statement run once per row: prepared once, reset before each run.
class RepeatedStatement {
public:
    static Result<RepeatedStatement> prepare(Database& database, std::string_view sql) {
        return RepeatedStatement(TRY(Statement::prepare(database, sql)));
    }

    template <typename... Values>
    Result<void> run(const Values&... values) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset. A reset
        // keeps the old bindings, so each run must pass a value for every parameter, or the
        // previous row's value would be written again.
        sqlite3_reset(m_statement.handle());
        TRY(m_statement.bind_all(values...));
        return m_statement.run();
    }

private:
    explicit RepeatedStatement(Statement statement) : m_statement(std::move(statement)) {}
    Statement m_statement;
};

// Both character loops share one prepared link statement through this. An empty list writes
// nothing, and the first failure ends the loop.
Result<void> link_scenes(RepeatedStatement& links, const std::vector<std::string>& scene_ids,
                         const std::string& character_id) {
    for (const auto& scene_id : scene_ids)
        TRY(links.run(scene_id, character_id));
    return {};
}

// Opens no transaction of its own: an early return leaves the rows written so far for the caller's
// transaction to roll back.
Result<void> write_rows(Database& database, const ImportRows& rows) {
    const Manuscript& manuscript = rows.manuscript;
    // imported_at must be set before the import gets here.
    const std::string& now = manuscript.imported_at.value();
    TRY(execute(database, INSERT_MANUSCRIPT, manuscript.id, manuscript.title, manuscript.author,
                manuscript.file_path, manuscript.file_format, manuscript.word_count,
                manuscript.language_code, manuscript.version_hash, now,
                manuscript.narrative_perspective, rows.user_sub));

    // Scenes go in before the characters, whose rows and links refer to scene ids.
    auto scenes = TRY(RepeatedStatement::prepare(database, INSERT_SCENE));
    for (const auto& scene : rows.scenes) {
        TRY(scenes.run(scene.id, manuscript.id, scene.chapter_number, scene.scene_number,
                       scene.position, scene.title, content_preview(scene.content),
                       scene.word_count, scene.synopsis, scene.content));
    }

    // All listed rows must exist before the updates run: an UPDATE that matches no row succeeds
    // without changing anything.
    auto listed = TRY(RepeatedStatement::prepare(database, INSERT_LISTED_CHARACTER));
    for (const auto& character : rows.listed) {
        TRY(listed.run(character.id, manuscript.id, character.name, character.aliases,
                       character.archetype, now, LISTED_CONFIDENCE));
    }

    auto links = TRY(RepeatedStatement::prepare(database, INSERT_LINK));
    auto updates = TRY(RepeatedStatement::prepare(database, UPDATE_LISTED_CHARACTER));
    for (const auto& update : rows.updates) {
        TRY(updates.run(update.total_appearances, update.first_scene_id, update.last_scene_id,
                        update.aliases, now, update.confidence, manuscript.id, update.name));
        // Two listed characters of one name are both updated; the links go to the first row.
        auto id = TRY(query_first(
            database, FIND_CHARACTER_ID, [](const Statement& row) { return row.text(0); },
            manuscript.id, update.name));
        // An update whose name is not listed changed no row and finds no id, so its links are
        // skipped and the import goes on.
        if (id)
            TRY(link_scenes(links, update.scene_ids, *id));
    }

    auto inserts = TRY(RepeatedStatement::prepare(database, INSERT_NEW_CHARACTER));
    for (const auto& character : rows.new_characters) {
        // An unverified character is stored with nlp_verified 0, the value list_pending_characters
        // selects. Its row goes in before its links, which refer to its id.
        TRY(inserts.run(character.id, manuscript.id, character.canonical_name, character.aliases,
                        character.first_scene_id, character.last_scene_id,
                        character.total_appearances, now, character.confidence,
                        int64_t{character.verified ? 1 : 0}, character.context_snippets));
        TRY(link_scenes(links, character.scene_ids, character.id));
    }
    return {};
}

}  // namespace

// The result is a view into the content, not a copy, so it is valid only as long as the content
// is.
std::string_view content_preview(std::string_view content) {
    return content.substr(0, text::prefix_bytes(content, PREVIEW_CHARS));
}

Result<void> store_import(Database& database, const ImportRows& rows,
                          const std::function<Result<void>()>& before_commit) {
    auto transaction = TRY(Transaction::begin(database));
    TRY(write_rows(database, rows));
    // Called without a check, so it must hold a callable: an empty std::function throws. The
    // transaction is still open while it runs.
    TRY(before_commit());
    return transaction.commit();
}

}  // namespace quorvel::db
