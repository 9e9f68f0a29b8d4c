/*
 * Looks a command up by name, runs its body and turns the outcome into an Answer for the Reply.
 * dispatch() wraps invoke_handler() and answers unknown names itself. Main-thread commands run and
 * reply inside the call; the others do so in a task spawned through the context's shell. That task
 * holds a pointer to the spec and a reference to the context, so both must outlive it.
 */
#include "app/dispatcher.hpp"

#include <cstdio>
#include <memory>
#include <type_traits>
#include <variant>

#include "util/catch_all.hpp"

namespace quorvel::app {

namespace {

// What one body's outcome looks like on the wire.
Answer run_command(const CommandSpec& spec, Context& context, const Json& args) {
    Answer answer{false, nullptr};
    auto thrown = catch_all([&] {
        CommandArgs reader(spec.name, args);
        std::visit(
            [&](const auto& body) {
                auto result = body(context, reader);
                // The error case comes first because release_value() is meant for a success. A
                // std::string result is taken as finished JSON text and goes into the third field;
                // other success types are converted into the JSON value.
                if (result.is_error())
                    answer = {false, Json(result.release_error().text())};
                else if constexpr (std::is_same_v<decltype(result), Result<std::string>>)
                    answer = {true, nullptr, result.release_value()};
                else
                    answer = {true, result.release_value()};
            },
            spec.body);
    });
    if (!thrown)
        return answer;
    // The name is a string_view and need not end in a null byte, so its length is passed as the
    // precision.
    std::fprintf(stderr, "Command %.*s failed: %s\n", static_cast<int>(spec.name.size()),
                 spec.name.data(), thrown->c_str());
    return {false, Json(std::move(*thrown))};
}

}  // namespace

bool Dispatcher::invoke_handler(std::string_view name, Json args, Reply reply) {
    const CommandSpec* spec = m_table.find(name);
    if (!spec)
        return false;
    if (spec->runs == Runs::MainThread) {
        reply(run_command(*spec, m_context, args));
        return true;
    }
    m_context.shell.spawn([spec, &context = m_context, args = std::move(args),
                           reply = std::move(reply)] {
        Answer answer = run_command(*spec, context, args);
        // run_command() guards only the body, so the reply needs a guard of its own to keep its
        // exception inside the task.
        if (auto thrown = catch_all([&] { reply(std::move(answer)); }))
            std::fprintf(stderr, "Reply of %.*s failed: %s\n", static_cast<int>(spec->name.size()),
                         spec->name.data(), thrown->c_str());
    });
    return true;
}

void Dispatcher::dispatch(std::string_view name, Json args, Reply reply) {
    // The reply moves into the handler only when it takes the call.
    auto shared = std::make_shared<Reply>(std::move(reply));
    bool known = invoke_handler(name, std::move(args),
                                [shared](Answer answer) { (*shared)(std::move(answer)); });
    if (!known)
        (*shared)({false, Json("Command " + std::string(name) + " not found")});
}

}  // namespace quorvel::app
