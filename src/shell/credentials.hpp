// The refresh-token store the hosts hand to the setup hook.
#pragma once

#include <memory>

#include "auth/credential_store.hpp"

namespace quorvel::shell {

// The store for this machine: the desktop's Secret Service, never a plain file.
std::unique_ptr<auth::CredentialStore> make_credential_store();

}  // namespace quorvel::shell
