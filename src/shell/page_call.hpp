// One call from the page, whichever transport carried it, and the answer it gets.
#pragma once

#include <functional>
#include <string>

#include "app/dispatcher.hpp"
#include "util/json.hpp"

namespace quorvel::shell {

struct PageCall {
    std::string cmd;  // a plain command name or a plugin key "plugin:ns|cmd"
    Json args = Json::object();
    std::string bytes;  // the raw body of plugin:fs|write_file; empty otherwise
};

using app::Answer;
using app::Reply;

}  // namespace quorvel::shell
