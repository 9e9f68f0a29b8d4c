/*
 * Stands in for the outside world of a sign-in: the constructor points a core at a fake identity
 * provider, and the helpers do what a browser would do between the two. To prepare a callback, a
 * verifier and state are stored in core.auth, the authorize page is fetched, and the query of its
 * redirect is carried over to an app link. Events the shell has recorded are then read back by
 * name.
 */
#include <gtest/gtest.h>

#include "commands/sign_in_support.hpp"

#include <thread>

#include "auth/callback_listener.hpp"
#include "auth/pkce.hpp"
#include "text/percent_decode.hpp"
#include "util/http.hpp"

namespace quorvel::testing {

SignInFixture::SignInFixture() : core(dir.path()), provider(core.settings.auth_client_id) {
    core.settings.auth_base_url = provider.base_url();
    // A port free this moment, so test runs side by side never meet on the program's own port.
    core.settings.redirect_port = MUST(auth::CallbackListener::bind(0)).port();
}

std::string SignInFixture::redirect_origin() const {
    return auth::redirect_origin(core.settings);
}

std::string query_value(const std::string& url, const std::string& key) {
    std::string_view query = url;
    // Without a '?', find gives npos and npos + 1 wraps to 0, so the text is read from its start;
    // with '?' at index 5, six characters go.
    query.remove_prefix(std::min(query.size(), query.find('?') + 1));
    while (!query.empty()) {
        auto amp = query.find('&');
        std::string_view piece = query.substr(0, amp);
        // The "=" is part of the match, so asking for "code" passes over "code_challenge=...".
        if (piece.starts_with(key + "="))
            return text::form_decode(piece.substr(key.size() + 1));
        if (amp == std::string_view::npos)
            break;
        query.remove_prefix(amp + 1);
    }
    return "";
}

std::string follow_authorize(const std::string& authorize_url) {
    HttpRequest request;
    request.url = authorize_url;
    HttpResponse response = MUST(http_send(request));
    EXPECT_EQ(response.status, 302) << response.body;
    for (const auto& [name, value] : response.headers) {
        if (name == "location")
            return value;
    }
    return "";
}

std::string SignInFixture::pending_callback_link() {
    auth::PkceStart start = MUST(auth::new_pkce_start());
    {
        // The guard ends with this block, so the lock is not held during the request below.
        auto locked = MUST(core.auth.lock());
        locked->code_verifier = start.code_verifier;
        locked->csrf_state = start.state;
    }
    std::string redirect = follow_authorize(auth::authorize_url(core.settings, start));
    return "quorvel://callback" + redirect.substr(redirect.find('?'));
}

bool SignInFixture::wait_for_event(const std::string& name) {
    // 500 rounds of 10 ms: about five seconds before giving up.
    for (int i = 0; i < 500; ++i) {
        if (!events_named(name).empty())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::vector<std::pair<std::string, Json>> SignInFixture::events_named(const std::string& name) {
    std::vector<std::pair<std::string, Json>> found;
    for (auto& event : core.shell.events()) {
        if (event.first == name)
            found.push_back(event);
    }
    return found;
}

auth::AuthState SignInFixture::state() {
    // The copy is made while the temporary guard still holds the lock, so callers get a snapshot
    // that later changes do not touch.
    return *MUST(core.auth.lock());
}

}  // namespace quorvel::testing
