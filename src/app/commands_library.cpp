#include "app/command_table.hpp"

namespace quorvel::app {

std::vector<CommandSpec> library_commands() {
    return {};
}

}  // namespace quorvel::app
