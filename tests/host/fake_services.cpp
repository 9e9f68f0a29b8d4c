/*
 * Starts the two fakes as one unit and walks their redirects without a browser. A caller starts
 * them, checks with serves whether an address belongs to either, and passes such an address to
 * follow. The addresses work only while some copy of the running handle is held.
 */
#include "host/fake_services.hpp"

#include <chrono>
#include <exception>

#include "config/settings.hpp"
#include "fakes/fake_cloud.hpp"
#include "fakes/fake_identity_provider.hpp"
#include "util/http.hpp"

namespace quorvel::host {

bool FakeServices::serves(const std::string& url) const {
    return url.starts_with(auth_base_url + "/") || url.starts_with(api_base_url + "/");
}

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
        // The void pointer still destroys a Running when its last copy goes, and the cloud pointer
        // dangles from then on.
        services.running = running;
        return services;
    } catch (const std::exception& e) {
        return Error(e.what());
    }
}

std::optional<std::string> follow(std::string url) {
    // At most five requests: an address learnt from the fifth is not examined, and the walk
    // answers none.
    for (int hop = 0; hop < 5; ++hop) {
        if (!url.starts_with("http://") && !url.starts_with("https://"))
            return url.empty() ? std::nullopt : std::optional(url);
        HttpRequest request;
        request.url = url;
        request.timeout = std::chrono::milliseconds(10000);
        auto response = http_send(request);
        // Cleared so that a redirect without a location leaves it empty, which the next pass turns
        // into none instead of requesting the same page again.
        url.clear();
        if (response.is_error() || response.value().status < 300 || response.value().status > 399)
            return std::nullopt;
        for (const auto& [name, value] : response.value().headers)
            if (name == "location")
                url = value;
    }
    return std::nullopt;
}

}  // namespace quorvel::host
