#include "commands/sign_in.hpp"

#include <cstdio>
#include <functional>
#include <memory>

#include "auth/callback_listener.hpp"
#include "auth/pkce.hpp"
#include "auth/provider_keys.hpp"
#include "auth/token_session.hpp"
#include "commands/kept_job_collection.hpp"
#include "util/catch_all.hpp"

namespace quorvel::commands {
namespace {

// A sign-in task's failure: one line on standard error, and the page is told.
void report(Context& context, const char* prefix, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", prefix, text.c_str());
    // The line above is the report; a host that cannot emit changes nothing else.
    catch_all([&] { context.shell.emit("auth-error", Json(text)); });
}

// Tasks end here: nothing they throw may escape into the host's worker.
void run_task(Context& context, const char* prefix, const std::function<Result<void>()>& body) {
    Result<void> outcome;
    if (auto thrown = catch_all([&] { outcome = body(); }))
        report(context, prefix, *thrown);
    else if (outcome.is_error())
        report(context, prefix, outcome.error());
}

Result<void> complete_sign_in(Context& context, const std::string& callback_url) {
    auth::AuthTokens tokens = TRY(auth::exchange_callback_code(context.auth, context.credentials,
                                                               context.settings, callback_url));
    context.shell.emit("auth-complete", auth::to_json(tokens));
    context.shell.focus_main_window();
    collect_kept_jobs(context);
    return {};
}

Result<void> run_callback_listener(Context& context, Result<auth::CallbackListener> bound) {
    auth::CallbackListener listener = TRY(std::move(bound));
    std::string path = TRY(listener.serve_one());
    return complete_sign_in(context, auth::redirect_origin(context.settings) + path);
}

}  // namespace

Result<void> auth_login(Context& context) {
    auth::PkceStart start = TRY(auth::new_pkce_start());
    std::string url = auth::authorize_url(context.settings, start);
    {
        auto state = TRY(context.auth.lock());
        state->code_verifier = std::move(start.code_verifier);
        state->csrf_state = std::move(start.state);
    }
    // The port is bound before the browser opens, so a quick redirect never finds it closed. A
    // failed bind is reported by the task like any other listener failure; the command does not
    // wait for the listener.
    auto bound = std::make_shared<Result<auth::CallbackListener>>(
        auth::CallbackListener::bind(context.settings.redirect_port));
    context.shell.spawn([&context, bound] {
        run_task(context, "Auth listener error",
                 [&] { return run_callback_listener(context, std::move(*bound)); });
    });
    TRY(context.shell.open_url(url));
    return {};
}

void deep_link_sign_in(Context& context, const std::string& url) {
    run_task(context, "Auth callback error", [&] { return complete_sign_in(context, url); });
}

void prefetch_identity_keys(Context& context) {
    context.shell.spawn([&context] {
        // A failure is retried by the restore itself, when it needs the keys.
        catch_all(
            [&] { (void)auth::ProviderKeys::shared().prefetch(context.settings.auth_base_url); });
    });
}

}  // namespace quorvel::commands
