/*
 * Cuts the query into its "&" pieces, keeps the four parameters it knows in form-decoded shape and
 * returns the code and state. An error parameter is checked first and wins even when a code and
 * state are present.
 */
#include "auth/callback_url.hpp"

#include <optional>

#include "text/percent_decode.hpp"

namespace quorvel::auth {

Result<CallbackCode> parse_callback_url(std::string_view url) {
    auto question = url.find('?');
    if (question == std::string_view::npos)
        return Error("No query string in callback URL");
    std::string_view query = url.substr(question + 1);
    // Without a second "?" find() gives npos and the whole rest is kept; "code=a?x" is cut to
    // "code=a".
    query = query.substr(0, query.find('?'));

    std::optional<std::string> code, state, error, description;
    while (true) {
        auto amp = query.find('&');
        std::string_view piece = query.substr(0, amp);
        struct Key {
            std::string_view prefix;
            std::optional<std::string>& value;
        } keys[] = {{"code=", code},
                    {"state=", state},
                    {"error=", error},
                    {"error_description=", description}};
        // Each prefix includes the "=", so "error_description=x" does not match "error=". A
        // repeated parameter overwrites the earlier value, so the last one counts.
        for (auto& key : keys) {
            if (piece.starts_with(key.prefix)) {
                key.value = text::form_decode(piece.substr(key.prefix.size()));
                break;
            }
        }
        if (amp == std::string_view::npos)
            break;
        query.remove_prefix(amp + 1);
    }

    if (error)
        return Error("Auth0 error: " + *error + " — " + description.value_or(""));
    if (!code || !state)
        return Error("Missing code or state in callback URL");
    return CallbackCode{std::move(*code), std::move(*state)};
}

}  // namespace quorvel::auth
