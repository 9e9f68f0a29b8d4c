#include "shell/credentials.hpp"

namespace quorvel::shell {
namespace {

class NoCredentialStore final : public auth::CredentialStore {
public:
    Result<void> save(const std::string&) override {
        return Error("no credential store is available");
    }
    Result<std::optional<std::string>> load() override { return std::optional<std::string>(); }
    Result<void> remove() override { return {}; }
};

}  // namespace

std::unique_ptr<auth::CredentialStore> make_credential_store() {
    return std::make_unique<NoCredentialStore>();
}

}  // namespace quorvel::shell
