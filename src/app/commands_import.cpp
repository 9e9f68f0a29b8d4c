#include "app/command_table.hpp"
#include "commands/import_manuscript.hpp"
#include "db/record_json.hpp"

namespace quorvel::app {

std::vector<CommandSpec> import_commands() {
    return {
        // Runs to its end on the main thread: the page waits for the new manuscript.
        {"import_manuscript", Runs::MainThread,
         [](Context& c, const CommandArgs& args) -> Result<Json> {
             auto file_path = TRY(args.text("filePath"));
             return Json(TRY(commands::import_manuscript(c, file_path)));
         }},
    };
}

}  // namespace quorvel::app
