/*
 * Hands out the Secret Service store built by the auth module.
 */
#include "shell/credentials.hpp"

#include "auth/secret_service_store.hpp"

namespace quorvel::shell {

std::unique_ptr<auth::CredentialStore> make_credential_store() {
    return auth::make_secret_service_store();
}

}  // namespace quorvel::shell
