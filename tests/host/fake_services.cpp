#include "host/fake_services.hpp"

#include <exception>

#include "fakes/fake_cloud.hpp"

namespace quorvel::host {

// The cloud API's fake answers like a healthy service. The identity provider's fake joins here
// once it is part of the test libraries; until then sign-in goes to the built-in provider.
Result<FakeServices> start_fake_services() {
    try {
        auto cloud = std::make_shared<testing::FakeCloud>(testing::FakeCloud::Mode::Defaults);
        FakeServices services;
        services.api_base_url = cloud->base_url();
        services.running = cloud;
        return services;
    } catch (const std::exception& e) {
        return Error(e.what());
    }
}

}  // namespace quorvel::host
