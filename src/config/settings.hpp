// Built-in addresses of the identity provider and the cloud API.
//
// The values are compiled in. For development and tests the same binary takes
// QUORVEL_AUTH_BASE_URL and QUORVEL_API_BASE_URL from the environment; an address that is not
// https is accepted only for a loopback host, so a stray variable cannot send tokens in the clear.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "util/result.hpp"

namespace quorvel::config {

struct Settings {
    std::string auth_domain;     // the tenant host
    std::string auth_client_id;  // the public OAuth client id
    std::string auth_base_url;   // "https://" + auth_domain, or the override; no trailing slash
    std::string api_base_url;    // the cloud API; no trailing slash
    // The loopback listener's port, registered with the provider as the redirect address. Only
    // tests and the test host move it, so that runs side by side do not share one port.
    std::uint16_t redirect_port = 9742;
};

// The compiled-in values, without looking at the environment.
Settings built_in_settings();

// The compiled-in values with the environment's overrides applied.
Result<Settings> load_settings();

// Accepts an https URL, or an http URL whose host, as libcurl will connect to it, is 127.0.0.1,
// [::1] or localhost (in any letter case). Refuses any URL with a user name or password part or a
// port of 0.
Result<std::string> check_base_url(std::string_view variable, std::string_view url);

}  // namespace quorvel::config
