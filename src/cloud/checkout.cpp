/*
 * Starts a credit purchase by posting the package id and returns the approval URL from the answer;
 * an answer without that member is an error.
 */
#include "cloud/checkout.hpp"

namespace quorvel::cloud {

Result<std::string> request_checkout(const ApiClient& client, const std::string& package_id) {
    Json body = Json::object();
    body["package_id"] = package_id;
    Json answer = TRY(request_json(client, Method::Post, "/v1/credits/checkout", &body,
                                   client.timings().checkout_limit));
    auto url = string_member(answer, "approval_url");
    if (!url)
        return Error("missing approval_url in response");
    return std::move(*url);
}

}  // namespace quorvel::cloud
