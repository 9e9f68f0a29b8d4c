// The cloud API's verdict on extracted character names.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cloud/api_client.hpp"
#include "util/json_fwd.hpp"
#include "util/result.hpp"

namespace quorvel::cloud {

struct NameCandidate {
    std::string name;
    std::vector<std::string> context;
};

struct VerifyNamesRequest {
    std::string language;
    std::vector<NameCandidate> candidates;
};

// name -> true (a character's name) or false; names compare byte for byte.
using NameVerdicts = std::unordered_map<std::string, bool>;

// A candidate from a stored character: the snippets are used only when the stored text is exactly
// a JSON array of texts; anything else sends no context.
NameCandidate build_name_candidate(const std::string& canonical_name,
                                   const std::optional<std::string>& context_snippets);

Json to_json(const NameCandidate& candidate);
Json to_json(const VerifyNamesRequest& request);

// Reads {"results": {name: bool, ...}} (other members ignored) or [{name: bool, ...}]; anything
// else is "error decoding response body".
Result<NameVerdicts> decode_verify_names_response(const std::string& body);

// POST /v1/names/verify.
Result<NameVerdicts> verify_names(const ApiClient& client, const VerifyNamesRequest& request);

}  // namespace quorvel::cloud
