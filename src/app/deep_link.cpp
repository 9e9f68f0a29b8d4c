/*
 * Turns a deep-link delivery into one action at most. The payload is parsed into a list of URLs,
 * each is compared with the known prefixes, and the first match either spawns the sign-in task or
 * emits a checkout event to the page.
 */
#include "app/deep_link.hpp"

#include <string_view>
#include <vector>

#include "util/catch_all.hpp"
#include "util/json.hpp"

namespace quorvel::app {
namespace {

enum class Action { SignIn, PaymentSuccess, PaymentCancel };

struct Prefix {
    std::string_view text;
    Action action;
};

// Tested in this order; byte-exact and case-sensitive.
constexpr Prefix PREFIXES[] = {
    {"quorvel://callback", Action::SignIn},
    {"quorvel://payment-success", Action::PaymentSuccess},
    {"quorvel://payment-cancel", Action::PaymentCancel},
};

// Anything but a JSON array of texts reads as no URLs at all.
std::vector<std::string> read_urls(const std::string& payload) {
    std::optional<Json> parsed = parse_json(payload);
    if (!parsed || !parsed->is_array())
        return {};
    std::vector<std::string> urls;
    for (const Json& element : *parsed) {
        // One element that is not a text discards the whole delivery, including URLs already
        // collected.
        if (!element.is_string())
            return {};
        urls.push_back(element.get<std::string>());
    }
    return urls;
}

}  // namespace

void handle_deep_link(Shell& shell, const std::string& payload,
                      const std::function<void(std::string url)>& start_sign_in) {
    for (const std::string& url : read_urls(payload)) {
        for (const Prefix& prefix : PREFIXES) {
            // Only the start is compared, so a callback may carry a query string after the prefix.
            if (!std::string_view(url).starts_with(prefix.text))
                continue;
            switch (prefix.action) {
                // The task captures copies of the URL and the function, since this call may
                // return, and its URL list vanish, before the task runs.
                case Action::SignIn:
                    // The sign-in completion reports its own failures.
                    shell.spawn([start_sign_in, url] { catch_all([&] { start_sign_in(url); }); });
                    break;
                case Action::PaymentSuccess:
                    shell.emit("payment-success", nullptr);
                    break;
                case Action::PaymentCancel:
                    shell.emit("payment-cancel", nullptr);
                    break;
            }
            // Leaves both loops. Given an unknown URL, then payment-cancel, then a callback, the
            // first is skipped, the second is emitted and the third is never looked at.
            return;
        }
    }
}

}  // namespace quorvel::app
