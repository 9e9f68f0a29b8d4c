#pragma once

#include <nlohmann/json.hpp>

namespace quorvel {

// Member order matters wherever the program writes JSON (records, request bodies), so the whole
// program uses the insertion-ordered form.
using Json = nlohmann::ordered_json;

}  // namespace quorvel
