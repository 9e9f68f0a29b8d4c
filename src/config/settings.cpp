#include "config/settings.hpp"

#include <cctype>
#include <cstdlib>
#include <string_view>

#include "util/http.hpp"

namespace quorvel::config {
namespace {

std::string without_trailing_slash(std::string_view url) {
    while (!url.empty() && url.back() == '/')
        url.remove_suffix(1);
    return std::string(url);
}

bool is_loopback_host(const std::string& host) {
    if (host == "127.0.0.1" || host == "[::1]")
        return true;
    // Host names ignore letter case; "localhost." and "*.localhost" would go to the resolver.
    constexpr std::string_view LOCALHOST = "localhost";
    if (host.size() != LOCALHOST.size())
        return false;
    for (std::size_t i = 0; i < host.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(host[i])) != LOCALHOST[i])
            return false;
    }
    return true;
}

// The address is judged by what libcurl will connect to, not by how its text begins: in
// "http://127.0.0.1:1@elsewhere" the host is "elsewhere".
bool is_acceptable(std::string_view url) {
    auto target = parse_url_target(url);
    if (target.is_error())
        return false;
    const UrlTarget& parsed = target.value();
    // A user name or password has no place in a base address, and hides where it really points.
    if (parsed.has_credentials || parsed.host.empty() || parsed.port == 0L)
        return false;
    return parsed.scheme == "https" || (parsed.scheme == "http" && is_loopback_host(parsed.host));
}

}  // namespace

Settings built_in_settings() {
    Settings settings;
    settings.auth_domain = QUORVEL_AUTH_DOMAIN;
    settings.auth_client_id = QUORVEL_AUTH_CLIENT_ID;
    settings.auth_base_url = "https://" + settings.auth_domain;
    settings.api_base_url = without_trailing_slash(QUORVEL_API_BASE_URL);
    return settings;
}

Result<std::string> check_base_url(std::string_view variable, std::string_view url) {
    if (is_acceptable(url))
        return without_trailing_slash(url);
    return Error(std::string(variable) +
                 " must be an https address, or an http address on a loopback host");
}

Result<Settings> load_settings() {
    Settings settings = built_in_settings();
    if (const char* auth = std::getenv("QUORVEL_AUTH_BASE_URL"); auth && *auth)
        settings.auth_base_url = TRY(check_base_url("QUORVEL_AUTH_BASE_URL", auth));
    if (const char* api = std::getenv("QUORVEL_API_BASE_URL"); api && *api)
        settings.api_base_url = TRY(check_base_url("QUORVEL_API_BASE_URL", api));
    return settings;
}

}  // namespace quorvel::config
