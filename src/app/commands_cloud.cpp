#include "app/command_table.hpp"

namespace quorvel::app {

std::vector<CommandSpec> cloud_commands() {
    return {};
}

}  // namespace quorvel::app
