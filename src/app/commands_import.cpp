#include "app/command_table.hpp"

namespace quorvel::app {

std::vector<CommandSpec> import_commands() {
    return {};
}

}  // namespace quorvel::app
