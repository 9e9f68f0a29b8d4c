// The transport-independent command dispatcher.
//
// Every call is answered exactly once through its Reply: synchronous commands before dispatch()
// returns, asynchronous ones from their task. A body that throws is answered with a failure, and
// the exception never leaves the dispatcher or the task.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/command_table.hpp"
#include "commands/context.hpp"
#include "util/json.hpp"

namespace quorvel::app {

struct Answer {
    bool ok;
    Json value;  // the success value, or the failure value (a JSON string)
    // A success value whose JSON text the command wrote itself (a long list); `value` is then
    // null. The hosts send this text as it is.
    std::optional<std::string> text = std::nullopt;
};

using Reply = std::function<void(Answer)>;

class Dispatcher {
public:
    explicit Dispatcher(Context& context) : m_context(context) {}
    Dispatcher(Context& context, CommandTable table)
        : m_context(context), m_table(std::move(table)) {}

    // The command handler: false for an unknown name, which it leaves unanswered.
    bool invoke_handler(std::string_view name, Json args, Reply reply);

    // Answers every call, unknown names with "Command {} not found".
    void dispatch(std::string_view name, Json args, Reply reply);

    const CommandTable& table() const { return m_table; }

private:
    Context& m_context;
    CommandTable m_table;
};

}  // namespace quorvel::app
