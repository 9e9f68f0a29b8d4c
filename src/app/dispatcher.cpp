#include "app/dispatcher.hpp"

#include <cstdio>
#include <exception>
#include <memory>

namespace quorvel::app {

Answer run_command(const CommandSpec& spec, Context& context, const Json& args) {
    try {
        CommandArgs reader(spec.name, args);
        Result<Json> result = spec.body(context, reader);
        if (result.is_error())
            return {false, Json(result.release_error().text())};
        return {true, result.release_value()};
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Command %.*s failed: %s\n", static_cast<int>(spec.name.size()),
                     spec.name.data(), e.what());
        return {false, Json(std::string("internal error: ") + e.what())};
    } catch (...) {
        std::fprintf(stderr, "Command %.*s failed\n", static_cast<int>(spec.name.size()),
                     spec.name.data());
        return {false, Json("internal error")};
    }
}

bool Dispatcher::invoke_handler(std::string_view name, Json args, Reply reply) {
    const CommandSpec* spec = m_table.find(name);
    if (!spec)
        return false;
    if (spec->runs == Runs::MainThread) {
        reply(run_command(*spec, m_context, args));
        return true;
    }
    m_context.shell.spawn(
        [spec, &context = m_context, args = std::move(args), reply = std::move(reply)] {
            Answer answer = run_command(*spec, context, args);
            try {
                reply(std::move(answer));
            } catch (const std::exception& e) {
                std::fprintf(stderr, "Reply of %.*s failed: %s\n",
                             static_cast<int>(spec->name.size()), spec->name.data(), e.what());
            } catch (...) {
            }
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
