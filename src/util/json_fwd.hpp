#pragma once

// The program's JSON type by name, for headers that only pass it around: the whole library costs
// each file that includes it seconds of compiling. A file that reads or builds values includes
// util/json.hpp.
#include <nlohmann/json_fwd.hpp>

namespace quorvel {

// Member order matters wherever the program writes JSON (records, request bodies), so the whole
// program uses the insertion-ordered form.
using Json = nlohmann::ordered_json;

}  // namespace quorvel
