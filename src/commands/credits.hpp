// The credit balance and the checkout page for buying more; both only ask the cloud API.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "commands/context.hpp"
#include "util/result.hpp"

namespace quorvel::commands {

Result<int64_t> get_credit_balance(const Context& context,
                                   const std::optional<std::string>& access_token,
                                   const std::optional<std::string>& email);

// The address of the payment page; the page opens it in the system browser.
Result<std::string> create_checkout_session(const Context& context,
                                            const std::optional<std::string>& access_token,
                                            const std::string& package_id);

}  // namespace quorvel::commands
