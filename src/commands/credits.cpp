/*
 * Passes the two credit requests on to the cloud layer, each with a client built for that one call
 * from the context and the page's token. Results and errors come back unchanged.
 */
#include "commands/credits.hpp"

#include "cloud/checkout.hpp"
#include "cloud/credit_balance.hpp"
#include "commands/cloud_client.hpp"

namespace quorvel::commands {

Result<int64_t> get_credit_balance(const Context& context,
                                   const std::optional<std::string>& access_token,
                                   const std::optional<std::string>& email) {
    // The temporary client lives until the whole expression is done, so it outlasts the request.
    // No stop signal is given, so it gets a null one.
    return cloud::fetch_credit_balance(cloud_client(context, access_token), email);
}

Result<std::string> create_checkout_session(const Context& context,
                                            const std::optional<std::string>& access_token,
                                            const std::string& package_id) {
    return cloud::request_checkout(cloud_client(context, access_token), package_id);
}

}  // namespace quorvel::commands
