// What every command body can reach: the host, the shared states and the settings.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "auth/auth_state.hpp"
#include "auth/credential_store.hpp"
#include "cloud/timings.hpp"
#include "commands/shell.hpp"
#include "config/settings.hpp"
#include "db/database.hpp"
#include "util/guarded.hpp"

namespace quorvel {

struct Context {
    Shell& shell;
    db::DbState& db;
    auth::AuthStateWrapper& auth;
    auth::CredentialStore& credentials;
    const config::Settings& settings;
    // The data folder: the database and the stored source copies live here.
    std::filesystem::path data_dir;
    // Waits and time limits of the cloud requests; tests shorten them.
    cloud::Timings cloud_timings{};
    // Kept analysis jobs this process is collecting now, so a second collection skips them.
    std::shared_ptr<Guarded<std::set<std::string>>> collecting =
        std::make_shared<Guarded<std::set<std::string>>>();
};

}  // namespace quorvel
