// Everything the commands share, prepared once by the setup hook before the first command.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/dispatcher.hpp"
#include "auth/auth_state.hpp"
#include "auth/credential_store.hpp"
#include "commands/context.hpp"
#include "commands/stored_copy_recovery.hpp"
#include "config/settings.hpp"
#include "db/database.hpp"
#include "util/result.hpp"

namespace quorvel::app {

struct Core {
    config::Settings settings;
    std::filesystem::path data_dir;
    std::unique_ptr<db::DbState> db;
    // Held while the process runs, so no other instance cleans up under this one's imports.
    commands::CopiesLease copies_lease;
    auth::AuthStateWrapper auth;
    std::unique_ptr<auth::CredentialStore> credentials;
    std::unique_ptr<Context> context;
    std::unique_ptr<Dispatcher> dispatcher;
};

// Subscribes a back-end handler to an event the shell raises; never removed.
using Subscribe =
    std::function<void(const std::string& event, std::function<void(const std::string&)>)>;

// The setup hook: resolves and creates the data folder, opens and migrates the database, removes
// what a killed import or delete left in the "manuscripts" folder, builds the sign-in state and
// the dispatcher, subscribes the deep-link handler and starts fetching the identity provider's
// keys. Its error ends the process.
Result<std::unique_ptr<Core>> setup_app(Shell& shell, const Subscribe& subscribe,
                                        std::unique_ptr<auth::CredentialStore> credentials);

}  // namespace quorvel::app
