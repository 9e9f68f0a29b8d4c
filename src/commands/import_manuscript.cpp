// The import, in this order: the signed-in user, the source read into memory, the values
// computed from its text (version hash, language, perspective), one time value and the new id,
// the copy of the source, the character extraction, and finally the database, touched once in
// one transaction under its lock. Everything before the transaction happens without a lock.
//
// The copy is made under a staging name, flushed, and renamed to its final name inside the
// transaction, just before the commit (the folder flushed after the rename), so that a process
// killed at any point leaves nothing the next start cannot put right
// (commands/stored_copy_recovery.hpp). A failure after the copy was made removes the copy again, so
// a failed import leaves nothing behind: no rows, and no file in the "manuscripts" folder that no
// row names.
#include "commands/import_manuscript.hpp"

#include <functional>
#include <system_error>

#include "commands/require_user_sub.hpp"
#include "commands/source_copy.hpp"
#include "commands/stored_copy.hpp"
#include "commands/stored_copy_recovery.hpp"
#include "db/import_store.hpp"
#include "extractor/cast.hpp"
#include "extractor/extract_characters.hpp"
#include "parser/parse_manuscript_file.hpp"
#include "text/language.hpp"
#include "text/perspective.hpp"
#include "text/utf8.hpp"
#include "util/durable_file.hpp"
#include "util/json.hpp"
#include "util/random.hpp"
#include "util/sha256.hpp"
#include "util/time.hpp"

namespace quorvel::commands {
namespace {

namespace fs = std::filesystem;

std::optional<int64_t> as_integer(std::optional<uint32_t> value) {
    if (!value)
        return std::nullopt;
    return static_cast<int64_t>(*value);
}

// The scenes, each under a new id, and the character decisions, as rows to write.
db::ImportRows import_rows(db::Manuscript manuscript, std::string user_sub,
                           const parser::ParsedManuscript& parsed) {
    db::ImportRows rows;
    rows.manuscript = std::move(manuscript);
    rows.user_sub = std::move(user_sub);

    std::vector<extractor::SceneText> scene_texts;
    rows.scenes.reserve(parsed.scenes.size());
    for (const auto& scene : parsed.scenes) {
        db::ImportedScene row;
        row.id = new_uuid_v4();
        row.chapter_number = as_integer(scene.chapter_number);
        row.scene_number = as_integer(scene.scene_number);
        row.position = static_cast<int64_t>(scene.position);
        row.title = scene.title;
        row.content = scene.content;
        row.word_count = scene.word_count;
        row.synopsis = scene.synopsis;
        rows.scenes.push_back(std::move(row));
    }
    // The scene texts borrow the ids from the rows, which no longer move.
    for (const auto& row : rows.scenes)
        scene_texts.push_back({row.id, row.content});

    for (const auto& character : parsed.characters)
        rows.listed.push_back(
            {new_uuid_v4(), character.name, character.aliases, character.archetype});

    auto candidates = extractor::extract_characters(scene_texts);
    auto cast = extractor::decide_cast(candidates, parsed.characters, scene_texts);
    for (auto& update : cast.listed_updates) {
        rows.updates.push_back(
            {parsed.characters[update.listed].name, static_cast<int64_t>(update.total_appearances),
             std::move(update.first_scene_id), std::move(update.last_scene_id),
             std::move(update.aliases), update.confidence, std::move(update.scene_ids)});
    }
    for (auto& character : cast.new_characters) {
        db::OptText snippets;
        if (!character.snippets.empty())
            snippets = json_text(Json(character.snippets));
        rows.new_characters.push_back(
            {new_uuid_v4(), std::move(character.canonical_name), std::move(character.aliases),
             std::move(character.first_scene_id), std::move(character.last_scene_id),
             static_cast<int64_t>(character.mentions), character.confidence, character.verified,
             std::move(snippets), std::move(character.scene_ids)});
    }
    return rows;
}

// Removes the copy, wherever it was moved to, unless the import got through.
class CopyGuard {
public:
    explicit CopyGuard(fs::path path) : m_path(std::move(path)) {}
    CopyGuard(const CopyGuard&) = delete;
    CopyGuard& operator=(const CopyGuard&) = delete;
    ~CopyGuard() {
        if (!m_kept)
            remove_copy(m_path);
    }

    Result<void> move_to(const fs::path& destination) {
        std::error_code error;
        fs::rename(m_path, destination, error);
        if (error)
            return Error(error.message());
        m_path = destination;
        return {};
    }

    void keep() { m_kept = true; }

private:
    fs::path m_path;
    bool m_kept = false;
};

Result<fs::path> copy_destination(const Context& context, const db::Manuscript& manuscript) {
    fs::path destination =
        stored_copy_path(context.data_dir, manuscript.id, manuscript.file_format.value());
    if (destination.empty())
        return Error("Invalid stored copy name: " + manuscript.id);
    std::error_code error;
    fs::create_directories(destination.parent_path(), error);
    if (error)
        return Error(error.message());
    return destination;
}

// sync_tree of what was written, as a Result.
Result<void> flushed(const fs::path& path) {
    if (int code = sync_tree(path))
        return Error(std::error_code(code, std::generic_category()).message());
    return {};
}

Result<void> store(Context& context, const db::ImportRows& rows,
                   const std::function<Result<void>()>& before_commit) {
    auto database = TRY(context.db.lock());
    return db::store_import(*database, rows, before_commit);
}

}  // namespace

Result<db::Manuscript> import_manuscript(Context& context, const std::string& file_path) {
    std::string user_sub = TRY(require_user_sub(context.auth));
    parser::ParsedManuscript parsed = TRY(parser::parse_manuscript_file(file_path));

    db::Manuscript manuscript;
    manuscript.version_hash = sha256_hex(parsed.full_text);
    manuscript.language_code = text::detect_language_code(parsed.full_text);
    manuscript.narrative_perspective =
        text::detect_narrative_perspective(parsed.full_text, manuscript.language_code);
    std::string now = now_rfc3339();
    manuscript.imported_at = now;
    manuscript.last_modified_at = now;
    manuscript.id = new_uuid_v4();
    int64_t word_count = 0;
    for (const auto& scene : parsed.scenes)
        word_count += scene.word_count;
    manuscript.word_count = word_count;
    manuscript.title = parsed.title;
    manuscript.author = parsed.author;
    manuscript.file_format = parsed.file_format;

    fs::path destination = TRY(copy_destination(context, manuscript));
    fs::path staged = staging_path(destination);
    CopyGuard copy(staged);
    TRY(copy_dir_recursive(file_path, staged));
    TRY(flushed(staged));
    manuscript.file_path = text::to_utf8_lossy(destination.native());

    db::ImportRows rows = import_rows(manuscript, std::move(user_sub), parsed);
    // The commit that names the copy comes after the copy and its final name are on the disk.
    TRY(store(context, rows, [&]() -> Result<void> {
        TRY(copy.move_to(destination));
        if (int code = sync_folder(destination.parent_path()))
            return Error(std::error_code(code, std::generic_category()).message());
        return {};
    }));
    copy.keep();
    return manuscript;
}

}  // namespace quorvel::commands
