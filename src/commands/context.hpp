// What every command body can reach: the host, the shared states and the settings.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "auth/auth_state.hpp"
#include "auth/credential_store.hpp"
#include "cloud/timings.hpp"
#include "commands/job_flights.hpp"
#include "commands/shell.hpp"
#include "config/settings.hpp"
#include "db/database.hpp"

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
    // The paid analyses this process waits for, and the stop of the kept-job collections.
    std::shared_ptr<commands::JobFlights> flights = std::make_shared<commands::JobFlights>();
    // The wall clock, which stamps a kept job's submission; tests step it.
    std::function<std::chrono::system_clock::time_point()> wall_clock = [] {
        return std::chrono::system_clock::now();
    };
};

}  // namespace quorvel
