/*
 * Asks the cloud API for the user's record with one GET and takes a single integer out of the JSON
 * answer. An error from request_json goes back to the caller through TRY.
 */
#include "cloud/credit_balance.hpp"

#include <cstdint>

#include "util/http.hpp"

namespace quorvel::cloud {

Result<int64_t> fetch_credit_balance(const ApiClient& client,
                                     const std::optional<std::string>& email) {
    std::string target = "/v1/users/me";
    if (email)
        target += "?email=" + form_urlencode(*email);
    Json answer =
        TRY(request_json(client, Method::Get, target, nullptr, client.timings().balance_limit));
    if (answer.is_object()) {
        auto member = answer.find("credit_balance");
        // Only an integer within the signed range: no fraction, no text, nothing above it.
        if (member != answer.end() && member->is_number_unsigned()) {
            // Compared as unsigned before the cast: 9223372036854775807 passes, while
            // 9223372036854775808 falls through to the error at the end instead of turning
            // negative.
            if (member->get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX))
                return static_cast<int64_t>(member->get<uint64_t>());
        } else if (member != answer.end() && member->is_number_integer()) {
            // The parser stores non-negative integers as unsigned, so this branch is the one a
            // balance such as -5 takes.
            return member->get<int64_t>();
        }
    }
    return Error("missing credit_balance in response");
}

}  // namespace quorvel::cloud
