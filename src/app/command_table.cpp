/*
 * Gathers the command groups into one list and finds a command by name through an index of name
 * lengths. The index holds positions in the list, so the list must not be reordered after
 * construction.
 */
#include "app/command_table.hpp"

#include <cassert>

namespace quorvel::app {

namespace {

std::vector<CommandSpec> all_commands() {
    std::vector<CommandSpec> specs;
    for (auto group : {library_commands, session_commands, cloud_commands, import_commands}) {
        for (auto& spec : group())
            specs.push_back(std::move(spec));
    }
    return specs;
}

}  // namespace

CommandTable::CommandTable() : CommandTable(all_commands()) {}

// The extra bucket makes length 64 a valid index; lengths run from 0 to 64.
CommandTable::CommandTable(std::vector<CommandSpec> specs)
    : m_specs(std::move(specs)), m_by_length(MAX_NAME + 1) {
    for (std::size_t i = 0; i < m_specs.size(); ++i) {
        assert(m_specs[i].name.size() <= MAX_NAME);
        m_by_length[m_specs[i].name.size()].push_back(i);
    }
}

const CommandSpec* CommandTable::find(std::string_view name) const {
    // Must come before the bucket access: a 65-character name would index past the last bucket.
    if (name.size() > MAX_NAME)
        return nullptr;
    for (std::size_t index : m_by_length[name.size()]) {
        // If two specs share a name, the earlier one wins. The pointer refers into m_specs and
        // lives as long as the table.
        if (m_specs[index].name == name)
            return &m_specs[index];
    }
    return nullptr;
}

}  // namespace quorvel::app
