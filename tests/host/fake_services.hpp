// The in-process fakes of the identity provider and the cloud API behind --fake-services, shared
// by the browser host and the desktop window's development build.
#pragma once

#include <memory>
#include <optional>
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

    // Whether the URL is a page of either fake (one a browser would be sent to).
    bool serves(const std::string& url) const;
};

// Starts both fakes on loopback ports: a provider whose authorize page redirects to the loopback
// listener with a code for its one named user, and an API that keeps that user's account as the
// service would (FakeCloud::Mode::Defaults).
Result<FakeServices> start_fake_services();

// Follows a page of the fakes through its redirects with GET, as a browser would. A redirect to
// an address that is not http (the application's own quorvel:// link) ends the walk and is
// returned: the system would hand it to the program.
std::optional<std::string> follow(std::string url);

}  // namespace quorvel::host
