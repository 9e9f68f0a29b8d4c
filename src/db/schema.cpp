// The library's schema: five tables, the kept analysis jobs and the columns that later versions
// added to them.
//
// A file written by any earlier version is brought up to date by adding each missing column in a
// fixed order, with its default filled into the rows already there. A column is added only when
// the table lacks it, so an up-to-date file is left untouched and a migration that still fails
// is a real fault that stops the start-up. Indexes missing from a file are created last.
#include "db/schema.hpp"

#include <set>
#include <string>

#include "db/statement.hpp"

namespace quorvel::db {
namespace {

constexpr const char* CONNECTION_SETTINGS = "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;";

constexpr const char* TABLES = R"sql(
CREATE TABLE IF NOT EXISTS manuscripts (
    id TEXT PRIMARY KEY,
    title TEXT NOT NULL,
    author TEXT,
    file_path TEXT,
    file_format TEXT CHECK(file_format IN ('scriv', 'docx')),
    word_count INTEGER,
    language_code TEXT,
    version_hash TEXT,
    imported_at DATETIME,
    last_modified_at DATETIME
);
CREATE TABLE IF NOT EXISTS scenes (
    id TEXT PRIMARY KEY,
    manuscript_id TEXT REFERENCES manuscripts(id),
    chapter_number INTEGER,
    scene_number INTEGER,
    position INTEGER,
    title TEXT,
    content_preview TEXT,
    word_count INTEGER,
    location TEXT,
    timeline_marker TEXT,
    synopsis TEXT,
    content TEXT
);
CREATE TABLE IF NOT EXISTS characters (
    id TEXT PRIMARY KEY,
    manuscript_id TEXT REFERENCES manuscripts(id),
    canonical_name TEXT NOT NULL,
    aliases TEXT,
    archetype TEXT,
    first_scene_id TEXT REFERENCES scenes(id),
    last_scene_id TEXT REFERENCES scenes(id),
    total_appearances INTEGER,
    extracted_at DATETIME,
    confidence REAL NOT NULL DEFAULT 0.5,
    nlp_verified INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS scene_characters (
    scene_id TEXT REFERENCES scenes(id),
    character_id TEXT REFERENCES characters(id),
    PRIMARY KEY (scene_id, character_id)
);
CREATE TABLE IF NOT EXISTS analysis_cache (
    id TEXT PRIMARY KEY,
    manuscript_id TEXT REFERENCES manuscripts(id),
    version_hash TEXT,
    character_analyses TEXT,
    timeline_analysis TEXT,
    dialogue_analysis TEXT,
    plot_thread_analysis TEXT,
    full_report TEXT,
    prompt_version TEXT,
    generated_at DATETIME,
    credits_used INTEGER
);
)sql";

// Submitted analysis jobs not yet collected (db/kept_jobs.hpp). A table of its own, so the five
// tables keep their columns; no foreign key, so deleting a manuscript never waits on its job.
constexpr const char* KEPT_JOBS = R"sql(
CREATE TABLE IF NOT EXISTS analysis_jobs (
    job_id TEXT PRIMARY KEY,
    manuscript_id TEXT NOT NULL,
    analysis_type TEXT NOT NULL,
    version_hash TEXT,
    user_sub TEXT NOT NULL,
    submitted_at INTEGER NOT NULL
);
)sql";

// Every lookup of the commands by owner, manuscript, scene or character, the foreign-key checks of
// the deletes included: without them each scans its whole table, which in a library of 10,000
// manuscripts takes a quarter of a second for a manuscript's scenes and seconds for a deletion.
// Rows with the same key come out of an index in the order of the table, so listings keep the order
// they had for equal sort values. After the migrations, which add user_sub.
constexpr const char* INDEXES = R"sql(
CREATE INDEX IF NOT EXISTS manuscripts_by_user ON manuscripts (user_sub);
CREATE INDEX IF NOT EXISTS scenes_by_manuscript ON scenes (manuscript_id, position);
CREATE INDEX IF NOT EXISTS characters_by_manuscript ON characters (manuscript_id);
CREATE INDEX IF NOT EXISTS characters_by_first_scene ON characters (first_scene_id);
CREATE INDEX IF NOT EXISTS characters_by_last_scene ON characters (last_scene_id);
CREATE INDEX IF NOT EXISTS scene_characters_by_character ON scene_characters (character_id);
CREATE INDEX IF NOT EXISTS analysis_cache_by_manuscript ON analysis_cache (manuscript_id);
)sql";

struct Migration {
    const char* table;
    const char* column;
    const char* declaration;
};

// In the order the columns were introduced.
constexpr Migration MIGRATIONS[] = {
    {"characters", "confidence", "REAL NOT NULL DEFAULT 0.5"},
    {"characters", "nlp_verified", "INTEGER NOT NULL DEFAULT 0"},
    {"scenes", "synopsis", "TEXT"},
    {"characters", "context_snippets", "TEXT"},
    {"manuscripts", "narrative_perspective", "TEXT"},
    {"manuscripts", "narrator_name", "TEXT"},
    {"manuscripts", "user_sub", "TEXT NOT NULL DEFAULT ''"},
    {"scenes", "content", "TEXT"},
    {"analysis_cache", "analysis_type", "TEXT NOT NULL DEFAULT 'standard'"},
    {"analysis_cache", "continuity_errors", "TEXT"},
    {"analysis_cache", "deep_recommended", "INTEGER NOT NULL DEFAULT 0"},
    {"analysis_cache", "show_tell_instances", "TEXT"},
    {"analysis_cache", "on_the_nose_dialogue", "TEXT"},
    {"analysis_cache", "pacing_map", "TEXT"},
    {"analysis_cache", "thematic_analysis", "TEXT"},
    {"analysis_cache", "dead_weight_scenes", "TEXT"},
    {"analysis_cache", "pov_breaks", "TEXT"},
};

Result<std::set<std::string>> column_names(Database& database, const char* table) {
    auto names = TRY(query_all(
        database, "SELECT name FROM pragma_table_info(?1)",
        [](const Statement& row) { return row.text(0); }, table));
    return std::set<std::string>(names.begin(), names.end());
}

Result<void> run_migration(Database& database, const Migration& migration) {
    auto present = TRY(column_names(database, migration.table));
    if (present.contains(migration.column))
        return {};
    std::string sql = std::string("ALTER TABLE ") + migration.table + " ADD COLUMN " +
                      migration.column + " " + migration.declaration;
    return execute(database, sql);
}

}  // namespace

Result<void> prepare_schema(Database& database) {
    TRY(execute_batch(database, CONNECTION_SETTINGS));
    TRY(execute_batch(database, TABLES));
    TRY(execute_batch(database, KEPT_JOBS));
    for (const Migration& migration : MIGRATIONS)
        TRY(run_migration(database, migration));
    return execute_batch(database, INDEXES);
}

}  // namespace quorvel::db
