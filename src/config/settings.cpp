#include "config/settings.hpp"

#include <cstdlib>

namespace quorvel::config {
namespace {

std::string without_trailing_slash(std::string_view url) {
    while (!url.empty() && url.back() == '/')
        url.remove_suffix(1);
    return std::string(url);
}

bool is_loopback_http(std::string_view url) {
    constexpr std::string_view scheme = "http://";
    if (!url.starts_with(scheme))
        return false;
    std::string_view rest = url.substr(scheme.size());
    std::string_view host;
    if (rest.starts_with("[")) {
        auto close = rest.find(']');
        if (close == std::string_view::npos)
            return false;
        host = rest.substr(0, close + 1);
        rest = rest.substr(close + 1);
    } else {
        auto end = rest.find_first_of(":/?#");
        host = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    }
    if (!(rest.empty() || rest[0] == ':' || rest[0] == '/'))
        return false;
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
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
    if (url.starts_with("https://") && url.size() > 8)
        return without_trailing_slash(url);
    if (is_loopback_http(url))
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
