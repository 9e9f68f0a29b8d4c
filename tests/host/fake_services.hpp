// The in-process fakes of the identity provider and the cloud API behind --fake-services.
#pragma once

#include <memory>
#include <string>

#include "util/result.hpp"

namespace quorvel::testing {
class FakeCloud;
}

namespace quorvel::host {

struct FakeServices {
    std::string auth_base_url;  // http://127.0.0.1:PORT, no trailing slash
    std::string api_base_url;
    testing::FakeCloud* cloud = nullptr;  // for the test hooks that script it
    std::shared_ptr<void> running;        // keeps the fakes serving while held
};

// Starts both fakes on loopback ports: a provider whose authorize page redirects to the loopback
// listener with a code, and an API that answers a full analysis of each type and a balance of 100.
Result<FakeServices> start_fake_services();

}  // namespace quorvel::host
