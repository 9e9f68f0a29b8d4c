/*
 * Builds the form bodies for the two token grants, posts them and turns the JSON reply into a
 * TokenAnswer. A caller makes a body with code_exchange_form or refresh_form and passes it to
 * request_tokens with the matching TokenGrant, which selects error texts and does not alter the
 * request.
 */
#include "auth/token_client.hpp"

#include "util/http.hpp"
#include "util/json.hpp"

namespace quorvel::auth {
namespace {

// The name is not encoded, so it must be a plain literal; a '&' or '=' within the value cannot
// start another field.
std::string form_field(const char* name, const std::string& value) {
    return std::string(name) + "=" + form_urlencode(value);
}

}  // namespace

Result<TokenAnswer> read_token_response(const Json& answer, TokenGrant grant) {
    bool refresh = grant == TokenGrant::RefreshToken;
    // An error member fails the reply even if tokens came with it; the error code itself stands in
    // when there is no description.
    if (auto error = string_member(answer, "error"))
        return Error(string_member(answer, "error_description").value_or(*error));
    auto access_token = string_member(answer, "access_token");
    if (!access_token)
        return Error(refresh ? "No access_token in refresh response"
                             : "No access_token in response");
    auto id_token = string_member(answer, "id_token");
    if (!id_token)
        return Error(refresh ? "No id_token in refresh response" : "No id_token in response");
    return TokenAnswer{std::move(*access_token), std::move(*id_token),
                       string_member(answer, "refresh_token")};
}

std::string code_exchange_form(const config::Settings& settings, const std::string& code_verifier,
                               const std::string& code) {
    // OAuth expects the redirect URI to be the same here as in the authorization request, or the
    // code is refused.
    return form_field("grant_type", "authorization_code") + "&" +
           form_field("client_id", settings.auth_client_id) + "&" +
           form_field("code_verifier", code_verifier) + "&" + form_field("code", code) + "&" +
           form_field("redirect_uri", redirect_uri(settings));
}

std::string refresh_form(const config::Settings& settings, const std::string& refresh_token) {
    return form_field("grant_type", "refresh_token") + "&" +
           form_field("client_id", settings.auth_client_id) + "&" +
           form_field("refresh_token", refresh_token);
}

Result<TokenAnswer> request_tokens(const config::Settings& settings, const std::string& form,
                                   TokenGrant grant, std::chrono::milliseconds timeout) {
    HttpRequest request;
    request.method = "POST";
    request.url = settings.auth_base_url + "/oauth/token";
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    request.body = form;
    request.timeout = timeout;
    HttpResponse response = TRY(http_send(request));
    std::optional<Json> answer = parse_json(response.body);
    // A 400 with a JSON body goes on to report the provider's own error, while an HTML error page
    // ends here.
    if (!answer)
        return Error("error decoding response body");
    return read_token_response(*answer, grant);
}

}  // namespace quorvel::auth
