/*
 * Makes the one-time values of a sign-in and builds the authorize URL from them. The URL carries
 * the challenge and the state but not the verifier, which the caller must keep for the code
 * exchange.
 */
#include "auth/pkce.hpp"

#include "auth/oauth_client.hpp"
#include "util/base64.hpp"
#include "util/http.hpp"
#include "util/random.hpp"
#include "util/sha256.hpp"

namespace quorvel::auth {

Result<PkceStart> new_pkce_start() {
    PkceStart start;
    start.code_verifier = base64url_encode(TRY(secure_random_bytes(32)));
    // The hash covers the 43 encoded characters, not the 32 raw bytes, because the provider hashes
    // the verifier as it is sent.
    start.code_challenge = code_challenge_s256(start.code_verifier);
    start.state = base64url_encode(TRY(secure_random_bytes(16)));
    return start;
}

std::string code_challenge_s256(std::string_view code_verifier) {
    return base64url_encode(sha256(code_verifier));
}

// The challenge and state need no escaping: base64url text consists of letters, digits, "-" and
// "_".
std::string authorize_url(const config::Settings& settings, const PkceStart& start) {
    // The base URL is "https://" + the tenant host unless a development override points elsewhere.
    return settings.auth_base_url +
           "/authorize?response_type=code&client_id=" + settings.auth_client_id +
           "&redirect_uri=" + url_encode_component(redirect_uri(settings)) +
           "&scope=" + url_encode_component(AUTH_SCOPE) +
           "&audience=" + url_encode_component(settings.api_base_url) +
           "&prompt=login&code_challenge=" + start.code_challenge +
           "&code_challenge_method=S256&state=" + start.state;
}

}  // namespace quorvel::auth
