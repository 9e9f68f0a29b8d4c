// Reading the code and state out of the URL the provider redirects the browser to.
#pragma once

#include <string>
#include <string_view>

#include "util/result.hpp"

namespace quorvel::auth {

struct CallbackCode {
    std::string code;
    std::string state;
};

// The query is what follows the first "?" up to the next "?" or the end. A provider error in the
// query fails with "Auth0 error: {} — {}"; a missing code or state fails too.
Result<CallbackCode> parse_callback_url(std::string_view url);

}  // namespace quorvel::auth
