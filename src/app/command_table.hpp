// The commands the page can call, by exact name.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/command_args.hpp"
#include "commands/context.hpp"
#include "util/json_fwd.hpp"
#include "util/result.hpp"

namespace quorvel::app {

enum class Runs {
    MainThread,  // answered before the dispatcher returns
    Task,        // answered from a task on a worker thread
};

using CommandBody = std::function<Result<Json>(Context&, const CommandArgs&)>;
// A body that writes its value's JSON text itself: a list of thousands of records costs less
// written row by row than built as a value and then written.
using TextBody = std::function<Result<std::string>(Context&, const CommandArgs&)>;

struct CommandSpec {
    std::string_view name;
    Runs runs;
    std::variant<CommandBody, TextBody> body;
};

// Each group of commands lists its own entries next to its bodies.
std::vector<CommandSpec> library_commands();
std::vector<CommandSpec> session_commands();
std::vector<CommandSpec> cloud_commands();
std::vector<CommandSpec> import_commands();

// Lookup by exact, case-sensitive name; names are grouped by length so a lookup compares only
// names of the same length.
class CommandTable {
public:
    // The program's commands.
    CommandTable();
    explicit CommandTable(std::vector<CommandSpec> specs);
    const CommandSpec* find(std::string_view name) const;
    std::size_t size() const { return m_specs.size(); }

private:
    static constexpr std::size_t MAX_NAME = 64;
    std::vector<CommandSpec> m_specs;
    std::vector<std::vector<std::size_t>> m_by_length;
};

}  // namespace quorvel::app
