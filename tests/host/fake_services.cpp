#include "host/fake_services.hpp"

#include <exception>

#include "config/settings.hpp"
#include "fakes/fake_cloud.hpp"
#include "fakes/fake_identity_provider.hpp"

namespace quorvel::host {

// The cloud API answers like a healthy service; the identity provider signs in its one user.
Result<FakeServices> start_fake_services() {
    try {
        struct Running {
            fakes::FakeIdentityProvider provider{config::built_in_settings().auth_client_id};
            testing::FakeCloud cloud{testing::FakeCloud::Mode::Defaults};
        };
        auto running = std::make_shared<Running>();
        FakeServices services;
        services.auth_base_url = running->provider.base_url();
        services.api_base_url = running->cloud.base_url();
        services.cloud = &running->cloud;
        services.running = running;
        return services;
    } catch (const std::exception& e) {
        return Error(e.what());
    }
}

}  // namespace quorvel::host
