#include "app/command_table.hpp"

namespace quorvel::app {

std::vector<CommandSpec> session_commands() {
    return {};
}

}  // namespace quorvel::app
