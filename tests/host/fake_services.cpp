#include "host/fake_services.hpp"

namespace quorvel::host {

// The fakes are test libraries of the sign-in and cloud suites; they plug in here.
Result<FakeServices> start_fake_services() {
    return Error("the fake identity provider and cloud API are not available in this build");
}

}  // namespace quorvel::host
