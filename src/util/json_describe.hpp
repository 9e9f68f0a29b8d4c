// How an error text names a JSON value that was not what a reader expected.
#pragma once

#include <string>

#include "util/json_fwd.hpp"

namespace quorvel {

// "null", "boolean `true`", "integer `5`", "floating point `1.5`", "string \"a\\\"b\"",
// "sequence" or "map": the wording of the program's "invalid type: {}, expected {}" texts.
std::string describe_json_value(const Json& value);

}  // namespace quorvel
