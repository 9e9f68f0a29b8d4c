/*
 * Asks the cloud API which extracted names belong to characters and turns the answer into a map.
 * verify_names takes the whole path: request to JSON, POST, status check, then decoding of the
 * body. Decoding is all or nothing, so one verdict that is not a boolean discards the others too.
 * Building a candidate is lenient instead and falls back to an empty context.
 */
#include "cloud/name_verification.hpp"

namespace quorvel::cloud {
namespace {

Result<NameVerdicts> read_verdicts(const Json& mapping) {
    if (!mapping.is_object())
        return Error(DECODE_FAILURE);
    NameVerdicts verdicts;
    for (const auto& [name, verdict] : mapping.items()) {
        if (!verdict.is_boolean())
            return Error(DECODE_FAILURE);
        verdicts[name] = verdict.get<bool>();
    }
    return verdicts;
}

}  // namespace

NameCandidate build_name_candidate(const std::string& canonical_name,
                                   const std::optional<std::string>& context_snippets) {
    NameCandidate candidate{canonical_name, {}};
    if (!context_snippets)
        return candidate;
    std::optional<Json> parsed = parse_json(*context_snippets);
    if (!parsed || !parsed->is_array())
        return candidate;
    // The texts gather in a local vector and reach the candidate only after the loop, so ["a", 3]
    // gives no context at all rather than just "a".
    std::vector<std::string> context;
    for (const auto& snippet : *parsed) {
        if (!snippet.is_string())
            return candidate;
        context.push_back(snippet.get<std::string>());
    }
    candidate.context = std::move(context);
    return candidate;
}

Json to_json(const NameCandidate& candidate) {
    Json json = Json::object();
    json["name"] = candidate.name;
    json["context"] = candidate.context;
    return json;
}

Json to_json(const VerifyNamesRequest& request) {
    Json json = Json::object();
    json["language"] = request.language;
    json["candidates"] = json_array(request.candidates);
    return json;
}

Result<NameVerdicts> decode_verify_names_response(const std::string& body) {
    // A second "results" in the top object is refused; the parsed value would keep only one.
    int results_keys = 0;
    std::optional<Json> parsed = parse_json(body, [&](std::size_t depth, const std::string& key) {
        // The depth test leaves out deeper keys, so a character who is named "results" inside the
        // mapping does not count as a second one.
        if (depth == 1 && key == "results")
            ++results_keys;
    });
    if (!parsed)
        return Error(DECODE_FAILURE);
    Json& answer = *parsed;
    // The array form is settled before results_keys is consulted, since it has no such member. An
    // empty array is refused like one with two elements.
    if (answer.is_array()) {
        if (answer.size() != 1)
            return Error(DECODE_FAILURE);
        return read_verdicts(answer[0]);
    }
    if (!answer.is_object() || results_keys != 1)
        return Error(DECODE_FAILURE);
    // On a missing key this operator[] would insert a null; the count of exactly one above means
    // the key is there.
    return read_verdicts(answer["results"]);
}

Result<NameVerdicts> verify_names(const ApiClient& client, const VerifyNamesRequest& request) {
    Json body = to_json(request);
    auto reply = client.send(Method::Post, "/v1/names/verify", &body, client.timings().open_limit);
    if (reply.is_error())
        return unreachable(reply.release_error());
    if (!is_success(reply.value()))
        return backend_error(reply.value());
    // Looked at only after the status, so a reply that is no success goes through backend_error
    // even when its body also failed to arrive.
    if (reply.value().body_error)
        return Error(*reply.value().body_error);
    return decode_verify_names_response(reply.value().response.body);
}

}  // namespace quorvel::cloud
