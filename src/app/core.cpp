/*
 * Builds the shared state step by step, each step using what earlier ones stored, then hooks up
 * deep links and starts the key fetch. The first failing step ends the setup and destroys what was
 * built so far.
 */
#include "app/core.hpp"

#include "app/deep_link.hpp"
#include "app/setup.hpp"
#include "commands/sign_in.hpp"

namespace quorvel::app {

Result<std::unique_ptr<Core>> setup_app(Shell& shell, const Subscribe& subscribe,
                                        std::unique_ptr<auth::CredentialStore> credentials) {
    auto core = std::make_unique<Core>();
    core->settings = TRY(config::load_settings());
    core->data_dir = TRY(resolve_data_dir());
    core->db = TRY(open_library(core->data_dir));
    core->copies_lease = commands::take_copies_lease(*core->db, core->data_dir);
    core->credentials = std::move(credentials);
    // The database and the credential store are dereferenced here, so both must be in place
    // already.
    core->context = std::make_unique<Context>(
        Context{shell, *core->db, core->auth, *core->credentials, core->settings, core->data_dir});
    core->dispatcher = std::make_unique<Dispatcher>(*core->context);

    Context* context = core->context.get();
    auto start_sign_in = [context](std::string url) { commands::deep_link_sign_in(*context, url); };
    // Subscribed after the last step that can fail, because the handler keeps a raw pointer to the
    // context, which the Core owns.
    subscribe(DEEP_LINK_EVENT, [&shell, start_sign_in](const std::string& payload) {
        handle_deep_link(shell, payload, start_sign_in);
    });
    commands::prefetch_identity_keys(*context);
    return core;
}

}  // namespace quorvel::app
