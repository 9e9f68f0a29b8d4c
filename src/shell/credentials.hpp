// The refresh-token store the hosts hand to the setup hook.
#pragma once

#include <memory>

#include "auth/credential_store.hpp"

namespace quorvel::shell {

// The store for this machine. Until the Secret Service store is in place nothing is kept: loading
// finds nothing and saving fails, so a refresh token never lands in a plain file.
std::unique_ptr<auth::CredentialStore> make_credential_store();

}  // namespace quorvel::shell
