#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "app/setup.hpp"
#include "db/statement.hpp"
#include "support/library_rows.hpp"
#include "support/temp_dir.hpp"

namespace quorvel::db {
namespace {

using testing::TempDir;

using testing::library_snapshot;

std::vector<std::string> strings(Database& database, const std::string& sql) {
    return testing::text_rows(database, sql);
}

std::vector<std::string> columns(Database& database, const std::string& table) {
    return strings(database, "SELECT name FROM pragma_table_info('" + table + "')");
}

std::unique_ptr<DbState> open(const std::filesystem::path& dir) {
    return MUST(app::open_library(dir));
}

const std::vector<std::string> MANUSCRIPT_COLUMNS = {"id",
                                                     "title",
                                                     "author",
                                                     "file_path",
                                                     "file_format",
                                                     "word_count",
                                                     "language_code",
                                                     "version_hash",
                                                     "imported_at",
                                                     "last_modified_at",
                                                     "narrative_perspective",
                                                     "narrator_name",
                                                     "user_sub"};
const std::vector<std::string> SCENE_COLUMNS = {
    "id",       "manuscript_id",   "chapter_number",  "scene_number",
    "position", "title",           "content_preview", "word_count",
    "location", "timeline_marker", "synopsis",        "content"};
const std::vector<std::string> CHARACTER_COLUMNS = {
    "id",           "manuscript_id",  "canonical_name", "aliases",
    "archetype",    "first_scene_id", "last_scene_id",  "total_appearances",
    "extracted_at", "confidence",     "nlp_verified",   "context_snippets"};
const std::vector<std::string> ANALYSIS_COLUMNS = {"id",
                                                   "manuscript_id",
                                                   "version_hash",
                                                   "character_analyses",
                                                   "timeline_analysis",
                                                   "dialogue_analysis",
                                                   "plot_thread_analysis",
                                                   "full_report",
                                                   "prompt_version",
                                                   "generated_at",
                                                   "credits_used",
                                                   "analysis_type",
                                                   "continuity_errors",
                                                   "deep_recommended",
                                                   "show_tell_instances",
                                                   "on_the_nose_dialogue",
                                                   "pacing_map",
                                                   "thematic_analysis",
                                                   "dead_weight_scenes",
                                                   "pov_breaks"};

// The indexes beyond the primary keys', with their columns.
constexpr const char* INDEX_LIST =
    "SELECT m.name || ': ' || group_concat(i.name, ', ') FROM sqlite_master m, "
    "pragma_index_info(m.name) i WHERE m.type = 'index' AND m.sql IS NOT NULL "
    "GROUP BY m.name ORDER BY m.name";
const std::vector<std::string> INDEXES = {"analysis_cache_by_manuscript: manuscript_id",
                                          "characters_by_first_scene: first_scene_id",
                                          "characters_by_last_scene: last_scene_id",
                                          "characters_by_manuscript: manuscript_id",
                                          "manuscripts_by_user: user_sub",
                                          "scene_characters_by_character: character_id",
                                          "scenes_by_manuscript: manuscript_id, position"};

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(DataFolder, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;  // null: unset
        const char* home;
        const char* expect;  // the folder, or the error text
    } cases[] = {
        {"/xdg/data", "/home/u", "/xdg/data/com.quorvel.desktop"},
        {"relative/data", "/home/u", "/home/u/.local/share/com.quorvel.desktop"},
        {"", "/home/u", "/home/u/.local/share/com.quorvel.desktop"},
        {nullptr, "/home/u", "/home/u/.local/share/com.quorvel.desktop"},
        {nullptr, nullptr, "unknown path"},
        {"relative", "", "unknown path"},
    };
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        auto folder = app::resolve_data_dir();
        EXPECT_EQ(folder.is_error() ? folder.error() : folder.value().string(), c.expect)
            << (c.xdg ? c.xdg : "<unset>") << " " << (c.home ? c.home : "<unset>");
    }
}

TEST(Schema, FirstStartCreatesFolderTablesAndSettings) {
    TempDir dir;
    auto data = dir.path() / "deep" / "com.quorvel.desktop";
    auto state = open(data);
    EXPECT_TRUE(std::filesystem::is_regular_file(data / "quorvel.db"));
    auto db = MUST(state->lock());
    EXPECT_EQ(columns(*db, "manuscripts"), MANUSCRIPT_COLUMNS);
    EXPECT_EQ(columns(*db, "scenes"), SCENE_COLUMNS);
    EXPECT_EQ(columns(*db, "characters"), CHARACTER_COLUMNS);
    EXPECT_EQ(columns(*db, "scene_characters"),
              (std::vector<std::string>{"scene_id", "character_id"}));
    EXPECT_EQ(columns(*db, "analysis_cache"), ANALYSIS_COLUMNS);
    EXPECT_EQ(strings(*db, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    Statement keys = MUST(Statement::prepare(*db, "PRAGMA foreign_keys"));
    ASSERT_TRUE(MUST(keys.step()));
    EXPECT_EQ(MUST(keys.integer(0)), 1);
    // Only the tables and the lookup indexes: no trigger, no view.
    EXPECT_EQ(strings(*db, "SELECT name FROM sqlite_master WHERE type != 'index' ORDER BY name"),
              (std::vector<std::string>{"analysis_cache", "analysis_jobs", "characters",
                                        "manuscripts", "scene_characters", "scenes"}));
    EXPECT_EQ(columns(*db, "analysis_jobs"),
              (std::vector<std::string>{"job_id", "manuscript_id", "analysis_type", "version_hash",
                                        "user_sub", "submitted_at"}));
    EXPECT_EQ(strings(*db, INDEX_LIST), INDEXES);
}

TEST(Schema, OldFileGainsMissingColumnsWithDefaultsAndKeepsItsRows) {
    TempDir dir;
    {
        Database old = MUST(Database::open(dir.path() / "quorvel.db"));
        MUST(execute_batch(old, R"sql(
            CREATE TABLE manuscripts (id TEXT PRIMARY KEY, title TEXT NOT NULL, author TEXT,
                file_path TEXT, file_format TEXT CHECK(file_format IN ('scriv', 'docx')),
                word_count INTEGER, language_code TEXT, version_hash TEXT, imported_at DATETIME,
                last_modified_at DATETIME);
            CREATE TABLE scenes (id TEXT PRIMARY KEY, manuscript_id TEXT REFERENCES manuscripts(id),
                chapter_number INTEGER, scene_number INTEGER, position INTEGER, title TEXT,
                content_preview TEXT, word_count INTEGER, location TEXT, timeline_marker TEXT);
            CREATE TABLE characters (id TEXT PRIMARY KEY,
                manuscript_id TEXT REFERENCES manuscripts(id), canonical_name TEXT NOT NULL,
                aliases TEXT, archetype TEXT, first_scene_id TEXT REFERENCES scenes(id),
                last_scene_id TEXT REFERENCES scenes(id), total_appearances INTEGER,
                extracted_at DATETIME);
            CREATE TABLE scene_characters (scene_id TEXT REFERENCES scenes(id),
                character_id TEXT REFERENCES characters(id), PRIMARY KEY (scene_id, character_id));
            CREATE TABLE analysis_cache (id TEXT PRIMARY KEY,
                manuscript_id TEXT REFERENCES manuscripts(id), version_hash TEXT,
                character_analyses TEXT, timeline_analysis TEXT, dialogue_analysis TEXT,
                plot_thread_analysis TEXT, full_report TEXT, prompt_version TEXT,
                generated_at DATETIME, credits_used INTEGER);
            INSERT INTO manuscripts (id, title, imported_at) VALUES ('m1', 'Old Book', '2024-01-01T00:00:00+00:00');
            INSERT INTO scenes (id, manuscript_id, position, title) VALUES ('s1', 'm1', 0, 'Opening');
            INSERT INTO characters (id, manuscript_id, canonical_name, total_appearances)
                VALUES ('c1', 'm1', 'Ann', 4);
            INSERT INTO scene_characters VALUES ('s1', 'c1');
            INSERT INTO analysis_cache (id, manuscript_id, version_hash, credits_used)
                VALUES ('a1', 'm1', 'h', 1);
        )sql"));
    }
    auto state = open(dir.path());
    {
        auto db = MUST(state->lock());
        // Added columns come after the old ones, in the order they were introduced.
        EXPECT_EQ(columns(*db, "manuscripts"), MANUSCRIPT_COLUMNS);
        EXPECT_EQ(columns(*db, "scenes"), SCENE_COLUMNS);
        EXPECT_EQ(columns(*db, "characters"), CHARACTER_COLUMNS);
        EXPECT_EQ(columns(*db, "analysis_cache"), ANALYSIS_COLUMNS);
        EXPECT_EQ(
            strings(
                *db,
                "SELECT quote(title) || quote(user_sub) || quote(narrator_name) FROM manuscripts"),
            std::vector<std::string>{"'Old Book'''NULL"});
        EXPECT_EQ(
            strings(*db, "SELECT quote(title) || quote(synopsis) || quote(content) FROM scenes"),
            std::vector<std::string>{"'Opening'NULLNULL"});
        EXPECT_EQ(strings(*db,
                          "SELECT quote(total_appearances) || quote(confidence) || "
                          "quote(nlp_verified) || quote(context_snippets) FROM characters"),
                  std::vector<std::string>{"40.50NULL"});
        EXPECT_EQ(strings(*db, "SELECT scene_id || character_id FROM scene_characters"),
                  std::vector<std::string>{"s1c1"});
        EXPECT_EQ(strings(*db,
                          "SELECT quote(analysis_type) || quote(deep_recommended) || "
                          "quote(pov_breaks) FROM analysis_cache"),
                  std::vector<std::string>{"'standard'0NULL"});
        EXPECT_EQ(strings(*db, INDEX_LIST), INDEXES);
    }
    auto before = library_snapshot(*MUST(state->lock()));
    state.reset();
    auto again = open(dir.path());
    EXPECT_EQ(library_snapshot(*MUST(again->lock())), before);
}

TEST(Schema, SetupFailuresCarryTheirTexts) {
    TempDir dir;
    {
        std::ofstream(dir.path() / "quorvel.db") << "this is not a database file, only some text "
                                                    "that is long enough to fill a header page";
    }
    EXPECT_EQ(app::open_library(dir.path()).error(), "file is not a database");

    TempDir folder_db;
    std::filesystem::create_directory(folder_db.path() / "quorvel.db");
    EXPECT_EQ(app::open_library(folder_db.path()).error(), "unable to open database file");

    TempDir blocked;
    std::ofstream(blocked.path() / "file") << "x";
    EXPECT_EQ(app::open_library(blocked.path() / "file" / "com.quorvel.desktop").error(),
              "Not a directory");

    // The owner's write bit is what is checked; the superuser writes anyway.
    TempDir read_only;
    std::filesystem::permissions(read_only.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    if (geteuid() != 0) {
        EXPECT_EQ(
            app::open_library(read_only.path()).error(),
            "cannot write to the data folder " + read_only.path().string() + ": Permission denied");
    }
    std::filesystem::permissions(read_only.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

TEST(Schema, ExistingFolderIsUsedAsItIs) {
    TempDir dir;
    std::ofstream(dir.path() / "keep.txt") << "mine";
    auto state = open(dir.path());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "keep.txt"));
}

TEST(Schema, AMigrationThatCannotApplyFailsTheSetup) {
    TempDir dir;
    {
        Database old = MUST(Database::open(dir.path() / "quorvel.db"));
        MUST(execute_batch(old, "CREATE VIEW analysis_cache AS SELECT 1 AS id"));
    }
    EXPECT_EQ(app::open_library(dir.path()).error(), "Cannot add a column to a view");
}

}  // namespace
}  // namespace quorvel::db
