// Writing one imported manuscript: its row, its scenes, its characters and their scene links,
// all in one transaction, so that either the whole manuscript is stored or nothing of it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.hpp"
#include "db/records.hpp"
#include "util/result.hpp"

namespace quorvel::db {

struct ImportedScene {
    std::string id;
    OptInt chapter_number;
    OptInt scene_number;
    int64_t position = 0;
    OptText title;
    std::string_view content;  // borrowed from the parsed manuscript
    int64_t word_count = 0;
    OptText synopsis;
};

// A character the source lists, before any candidate is matched with it.
struct ListedCharacterRow {
    std::string id;
    std::string name;
    OptText aliases;
    OptText archetype;
};

// What the candidates found about a listed character; every row of that name is updated.
struct ListedCharacterUpdate {
    std::string name;
    int64_t total_appearances = 0;
    std::string first_scene_id;
    std::string last_scene_id;
    OptText aliases;
    double confidence = 0.0;
    std::vector<std::string> scene_ids;
};

struct NewCharacterRow {
    std::string id;
    std::string canonical_name;
    OptText aliases;
    std::string first_scene_id;
    std::string last_scene_id;
    int64_t total_appearances = 0;
    double confidence = 0.0;
    bool verified = false;
    OptText context_snippets;  // JSON text
    std::vector<std::string> scene_ids;
};

struct ImportRows {
    Manuscript manuscript;  // narrator_name is not stored
    std::string user_sub;
    std::vector<ImportedScene> scenes;
    std::vector<ListedCharacterRow> listed;
    std::vector<ListedCharacterUpdate> updates;
    std::vector<NewCharacterRow> new_characters;
};

// The first 300 characters of a scene's content, never cutting a character.
std::string_view content_preview(std::string_view content);

// Everything in one deferred transaction, rolled back on the first failure. `before_commit`
// runs once the rows are written; its failure rolls them back too.
Result<void> store_import(Database& database, const ImportRows& rows,
                          const std::function<Result<void>()>& before_commit);

}  // namespace quorvel::db
