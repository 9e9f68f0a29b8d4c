// The library commands: arguments read in the table's order, bodies in commands/, records
// answered in their JSON form, lists as JSON text written row by row.
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/command_table.hpp"
#include "commands/analysis_cache_commands.hpp"
#include "commands/character_commands.hpp"
#include "commands/manuscript_commands.hpp"
#include "commands/scene_commands.hpp"
#include "db/record_json.hpp"

namespace quorvel::app {
namespace {

// A body's value in its JSON form: a record or list as JSON, no value as null.
template <typename T>
Result<Json> to_answer(Result<T> outcome) {
    if constexpr (std::is_void_v<T>) {
        TRY(std::move(outcome));
        return Json(nullptr);
    } else {
        return Json(TRY(std::move(outcome)));
    }
}

// A list is written as JSON text row by row, never built as a value.
template <db::LibraryRecord Record>
Result<std::string> to_answer(Result<std::vector<Record>> outcome) {
    return db::records_json_text(TRY(std::move(outcome)));
}

// An absent record answers null.
template <typename T>
Result<Json> to_answer(Result<std::optional<T>> outcome) {
    return db::json_or_null(TRY(std::move(outcome)));
}

// A command whose one argument is the required text under `key`.
template <typename Answer>
CommandSpec one_text(std::string_view name, std::string_view key,
                     Answer (*body)(Context&, const std::string&)) {
    using Value = decltype(to_answer(std::declval<Answer>()));
    return {name, Runs::MainThread, [key, body](Context& c, const CommandArgs& args) -> Value {
                auto value = TRY(args.text(key));
                return to_answer(body(c, value));
            }};
}

}  // namespace

std::vector<CommandSpec> library_commands() {
    using namespace commands;
    return {
        {"get_manuscripts", Runs::MainThread,
         [](Context& c, const CommandArgs&) { return to_answer(get_manuscripts(c)); }},
        one_text("get_manuscript", "id", get_manuscript),
        {"update_manuscript", Runs::MainThread,
         [](Context& c, const CommandArgs& args) -> Result<Json> {
             auto manuscript_id = TRY(args.text("manuscriptId"));
             auto title = TRY(args.text("title"));
             auto author = TRY(args.optional_text("author"));
             return to_answer(update_manuscript(c, manuscript_id, title, author));
         }},
        {"set_narrator", Runs::MainThread,
         [](Context& c, const CommandArgs& args) -> Result<Json> {
             auto manuscript_id = TRY(args.text("manuscriptId"));
             auto narrator_name = TRY(args.optional_text("narratorName"));
             return to_answer(set_narrator(c, manuscript_id, narrator_name));
         }},
        one_text("delete_manuscript", "id", delete_manuscript),
        one_text("get_scenes", "manuscriptId", get_scenes),
        one_text("get_characters", "manuscriptId", get_characters),
        one_text("get_scene_characters", "manuscriptId", get_scene_characters),
        one_text("get_character_connections", "manuscriptId", get_character_connections),
        {"add_character", Runs::MainThread,
         [](Context& c, const CommandArgs& args) -> Result<Json> {
             auto manuscript_id = TRY(args.text("manuscriptId"));
             auto name = TRY(args.text("name", check_character_name));
             // A blank name is refused before any cap of the other texts.
             TRY(check_character_name(name));
             auto aliases = TRY(args.optional_text("aliases"));
             return to_answer(add_character(c, manuscript_id, name, aliases));
         }},
        one_text("delete_character", "characterId", delete_character),
        one_text("approve_character", "characterId", approve_character),
        {"merge_characters", Runs::MainThread,
         [](Context& c, const CommandArgs& args) -> Result<Json> {
             auto source_id = TRY(args.text("sourceId"));
             auto target_id = TRY(args.text("targetId"));
             return to_answer(merge_characters(c, source_id, target_id));
         }},
        {"get_analysis_cache", Runs::MainThread,
         [](Context& c, const CommandArgs& args) -> Result<Json> {
             auto manuscript_id = TRY(args.text("manuscriptId"));
             auto version_hash = TRY(args.text("versionHash"));
             auto analysis_type = TRY(args.optional_text("analysisType"));
             return to_answer(get_analysis_cache(c, manuscript_id, version_hash, analysis_type));
         }},
        one_text("delete_analysis_cache", "manuscriptId", delete_analysis_cache),
        {"delete_analysis_cache_by_type", Runs::MainThread,
         [](Context& c, const CommandArgs& args) -> Result<Json> {
             auto manuscript_id = TRY(args.text("manuscriptId"));
             auto analysis_type = TRY(args.text("analysisType"));
             return to_answer(delete_analysis_cache_by_type(c, manuscript_id, analysis_type));
         }},
    };
}

}  // namespace quorvel::app
