// A core wired to a fake identity provider, and the browser's part of a sign-in.
#pragma once

#include <string>

#include "fakes/fake_identity_provider.hpp"
#include "support/fake_shell.hpp"
#include "support/temp_dir.hpp"

namespace quorvel::testing {

// The value of one query member of a URL, percent-decoded ("" when absent).
std::string query_value(const std::string& url, const std::string& key);
// Asks the provider's authorize page and gives the redirect it answers with.
std::string follow_authorize(const std::string& authorize_url);

class SignInFixture : public ::testing::Test {
protected:
    SignInFixture();

    // A pending sign-in as auth_login leaves it, and the "quorvel://callback" link that the
    // provider's redirect would give for it.
    std::string pending_callback_link();
    // Waits (a few seconds at most) until an event of that name has been emitted.
    bool wait_for_event(const std::string& name);
    std::vector<std::pair<std::string, Json>> events_named(const std::string& name);
    auth::AuthState state();
    // "http://localhost:{the listener's port}"
    std::string redirect_origin() const;

    TempDir dir;
    TestCore core;
    fakes::FakeIdentityProvider provider;
};

}  // namespace quorvel::testing
