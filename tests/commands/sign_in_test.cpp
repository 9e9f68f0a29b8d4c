/*
 * Drives sign-ins against the fake provider by both ways a callback can come back: the loopback
 * listener that auth_login starts, and a link handed to deep_link_sign_in. A login leaves a
 * verifier and a state in core.auth; the callback is checked against them, its code is exchanged
 * for tokens, and the outcome shows as an auth-complete or auth-error event. Work can run on shell
 * tasks, so results are read after join_tasks, except where a listener is still waiting or the
 * call itself has already reported. Success spends the pending pair, while a failed callback
 * leaves it for another try.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "auth/callback_listener.hpp"
#include "auth/pkce.hpp"
#include "commands/require_user_sub.hpp"
#include "commands/sign_in.hpp"
#include "commands/sign_in_support.hpp"
#include "util/http.hpp"

namespace quorvel::testing {
namespace {

using fakes::ScriptedReply;

// The browser's part: the provider's page redirects to the listener, which answers its page.
void browse(const std::string& authorize_url, const std::string& redirect_origin) {
    std::string callback = follow_authorize(authorize_url);
    // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
    ASSERT_TRUE(callback.starts_with(redirect_origin + "/callback?code=")) << callback;
    HttpRequest request;
    request.url = callback;
    auto page = http_send(request);
    ASSERT_FALSE(page.is_error()) << page.error();
    EXPECT_EQ(page.value().status, 200);
    EXPECT_EQ(page.value().body, auth::SIGN_IN_COMPLETE_PAGE);
}

using SignInTest = SignInFixture;

TEST_F(SignInTest, AWholeSignInThroughTheLoopbackListener) {
    // The same command is called again after the sign-in and must then pass, which shows that the
    // sign-in made the difference.
    EXPECT_EQ(core.call("get_manuscripts").value, Json("Not authenticated"));
    CallOutcome started = core.call("auth_login");
    ASSERT_TRUE(started.ok) << started.value;
    EXPECT_EQ(started.value, Json(nullptr));

    auto urls = core.shell.opened_urls();
    ASSERT_EQ(urls.size(), 1u);
    const std::string& url = urls[0];
    // Taken before the callback, because completing the sign-in clears both values and the
    // verifier is needed again to check the token request.
    auth::AuthState pending = state();
    ASSERT_TRUE(pending.code_verifier && pending.csrf_state);
    // Only a prefix is compared, so the audience's value is left open while the order and
    // percent-encoding of the members before it are fixed.
    EXPECT_TRUE(url.starts_with(
        provider.base_url() +
        "/authorize?response_type=code&client_id=" + core.settings.auth_client_id +
        "&redirect_uri=http%3A%2F%2Flocalhost%3A" + std::to_string(core.settings.redirect_port) +
        "%2Fcallback"
        "&scope=openid%20profile%20email%20offline_access&audience="))
        << url;
    EXPECT_EQ(query_value(url, "state"), *pending.csrf_state);
    EXPECT_EQ(query_value(url, "code_challenge"),
              auth::code_challenge_s256(*pending.code_verifier));
    EXPECT_EQ(query_value(url, "code_challenge_method"), "S256");
    EXPECT_EQ(query_value(url, "prompt"), "login");

    // The page says nothing of the outcome, since a failed exchange gets the same one. State and
    // events are therefore read only after the tasks are joined.
    browse(url, redirect_origin());
    core.shell.join_tasks();

    auth::AuthState signed_in = state();
    ASSERT_TRUE(signed_in.access_token && signed_in.id_token) << core.shell.events().size();
    EXPECT_EQ(signed_in.user_sub, "auth0|fake-user");
    EXPECT_FALSE(signed_in.code_verifier);
    EXPECT_FALSE(signed_in.csrf_state);
    ASSERT_TRUE(signed_in.refresh_token);
    // The refresh token must be both in memory and in the credential store.
    EXPECT_EQ(core.credentials.token, signed_in.refresh_token);

    auto events = core.shell.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "auth-complete");
    EXPECT_EQ(events[0].second.dump(),
              Json({{"access_token", *signed_in.access_token}, {"id_token", *signed_in.id_token}})
                  .dump());
    EXPECT_EQ(core.shell.focus_count(), 1);

    auto requests = provider.token_requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].starts_with(
        "grant_type=authorization_code&client_id=" + core.settings.auth_client_id +
        "&code_verifier=" + *pending.code_verifier + "&code="))
        << requests[0];

    CallOutcome tokens = core.call("get_auth_state");
    ASSERT_TRUE(tokens.ok);
    // The command's answer and the event's payload must be the same object, so a page can take its
    // tokens from either.
    EXPECT_EQ(tokens.value, events[0].second);
    EXPECT_EQ(MUST(commands::require_user_sub(core.auth)), "auth0|fake-user");
    CallOutcome library = core.call("get_manuscripts");
    EXPECT_TRUE(library.ok) << library.value;

    // The answered connection lingers in TIME_WAIT; signing in again right away still binds.
    ASSERT_TRUE(core.call("auth_login").ok);
    browse(core.shell.opened_urls().back(), redirect_origin());
    core.shell.join_tasks();
    EXPECT_EQ(events_named("auth-complete").size(), 2u);
    EXPECT_TRUE(events_named("auth-error").empty());
}

// Both logins want the same port. The second cannot bind it and reports that, but its verifier and
// state have already replaced the first pair.
TEST_F(SignInTest, ASecondLoginReplacesTheFirstAndTheWaitingListenerServesIt) {
    ASSERT_TRUE(core.call("auth_login").ok);
    // Copied now, because the next login overwrites the stored verifier.
    std::string first_verifier = *state().code_verifier;
    ASSERT_TRUE(core.call("auth_login").ok);
    EXPECT_NE(*state().code_verifier, first_verifier);

    // Polls instead of joining: the first login's listener is still waiting for a callback, and
    // join_tasks would wait for it too.
    ASSERT_TRUE(wait_for_event("auth-error"));
    EXPECT_EQ(events_named("auth-error")[0].second,
              Json("Failed to start auth listener on :" +
                   std::to_string(core.settings.redirect_port) + " — Address already in use"));

    auto urls = core.shell.opened_urls();
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_NE(query_value(urls[0], "state"), query_value(urls[1], "state"));
    EXPECT_NE(query_value(urls[0], "code_challenge"), query_value(urls[1], "code_challenge"));
    // The first login's listener answers, yet the second URL is the one that completes: the
    // callback is compared with the state stored when it arrives, not with the one its listener
    // was started under.
    browse(urls[1], redirect_origin());
    core.shell.join_tasks();
    EXPECT_EQ(events_named("auth-complete").size(), 1u);
    EXPECT_EQ(state().user_sub, "auth0|fake-user");
}

TEST_F(SignInTest, ABrowserThatCannotStartFailsTheCommandButTheListenerWaits) {
    // Makes the shell's attempt to open the browser fail, so the command returns this error
    // although its listener is already running.
    core.shell.on_open_url = [](const std::string&) -> Result<void> {
        return Error("no browser found");
    };
    CallOutcome started = core.call("auth_login");
    EXPECT_FALSE(started.ok);
    EXPECT_EQ(started.value, Json("no browser found"));
    std::string stored_state = *state().csrf_state;

    // The listener still answers; an unknown code then fails the exchange, and the pending
    // sign-in stays for a later callback.
    HttpRequest request;
    // Carries the stored state, so the callback passes the state check and fails on its code
    // alone.
    request.url = redirect_origin() + "/callback?code=unknown&state=" + stored_state;
    EXPECT_EQ(MUST(http_send(request)).body, auth::SIGN_IN_COMPLETE_PAGE);
    core.shell.join_tasks();
    auto errors = events_named("auth-error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].second, Json("Invalid authorization code"));
    EXPECT_EQ(state().csrf_state, stored_state);
    EXPECT_FALSE(state().access_token);
}

// A request for plain "/" has no query string. It still gets the page, but the listener's task
// then ends with an error that goes both to stderr and out as an event.
TEST_F(SignInTest, AConnectionWithoutARequestEndsTheListenerWithAnError) {
    ASSERT_TRUE(core.call("auth_login").ok);
    HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(core.settings.redirect_port) + "/";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MUST(http_send(request)).body, auth::SIGN_IN_COMPLETE_PAGE);
    // Joined before the capture is read, because the line on stderr is written by the listener's
    // task.
    core.shell.join_tasks();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Auth listener error: No query string in callback URL\n");
    auto errors = events_named("auth-error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].second, Json("No query string in callback URL"));
}

TEST_F(SignInTest, APoisonedStateStartsNothing) {
    try {
        // The exception must be thrown while this guard is alive: unwinding through it is what
        // poisons the lock for later callers.
        auto locked = MUST(core.auth.lock());
        throw std::runtime_error("task failed");
    } catch (const std::runtime_error&) {
    }
    for (const char* command : {"auth_login", "auth_logout", "get_auth_state"}) {
        CallOutcome outcome = core.call(command);
        EXPECT_FALSE(outcome.ok) << command;
        EXPECT_EQ(outcome.value, Json("poisoned lock: another task failed inside")) << command;
    }
    // auth_login has to fail on the lock before it opens a browser.
    EXPECT_TRUE(core.shell.opened_urls().empty());
}

using DeepLinkTest = SignInFixture;

TEST_F(DeepLinkTest, ACallbackLinkCompletesTheSignIn) {
    std::string link = pending_callback_link();
    commands::deep_link_sign_in(*core.context, link);
    core.shell.join_tasks();
    ASSERT_EQ(events_named("auth-complete").size(), 1u) << core.shell.events().size();
    EXPECT_EQ(state().user_sub, "auth0|fake-user");
    EXPECT_EQ(core.credentials.token, state().refresh_token);

    // The pending sign-in is spent.
    ::testing::internal::CaptureStderr();
    // Stderr is read without a join: with no verifier stored, the call reports the failure before
    // it returns.
    commands::deep_link_sign_in(*core.context, link);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Auth callback error: No code verifier stored\n");
    auto errors = events_named("auth-error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].second, Json("No code verifier stored"));
}

TEST_F(DeepLinkTest, AForgedStateIsRefusedAndTheRealCallbackStillWorks) {
    std::string link = pending_callback_link();
    // Keeps the real code and changes only the state, so the refusal can come from nothing but the
    // state.
    std::string forged = "quorvel://callback?code=" + query_value(link, "code") + "&state=forged";
    commands::deep_link_sign_in(*core.context, forged);
    core.shell.join_tasks();
    auto errors = events_named("auth-error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].second, Json("CSRF state mismatch — possible CSRF attack"));
    // The refusal comes before the exchange, so the code is not used up and the real link below
    // can still complete.
    EXPECT_TRUE(provider.token_requests().empty());

    commands::deep_link_sign_in(*core.context, link);
    core.shell.join_tasks();
    EXPECT_EQ(events_named("auth-complete").size(), 1u);
}

TEST_F(DeepLinkTest, FailuresAreReportedAndKeepThePendingSignIn) {
    // An empty link means the fresh one made in the loop; a reply, where given, is queued as the
    // provider's answer to the token request. The first two cases fail on the link itself and need
    // no reply.
    struct Case {
        std::string link;
        std::optional<ScriptedReply> reply;
        const char* error;
    } cases[] = {
        {"quorvel://callback?error=access_denied&error_description=User%20cancelled&state=s",
         {},
         "Auth0 error: access_denied — User cancelled"},
        {"quorvel://callback?state=s", {}, "Missing code or state in callback URL"},
        {"", ScriptedReply{403, R"({"error":"invalid_grant","error_description":"Bad code"})"},
         "Bad code"},
        {"", ScriptedReply{200, R"({"id_token":"x"})"}, "No access_token in response"},
        {"", ScriptedReply{502, "<html>Bad gateway</html>", "text/html"},
         "error decoding response body"},
    };
    for (auto& c : cases) {
        core.shell.join_tasks();
        // Events pile up over the cases, so each one checks for exactly one more than before and
        // looks at the last.
        std::size_t before = events_named("auth-error").size();
        std::string link = pending_callback_link();
        auth::AuthState pending = state();
        if (c.reply)
            provider.push_token_reply(*c.reply);
        // The first two links carry state=s, which is not the stored state, and still get their
        // own errors: a provider error or a missing code is found before the states are compared.
        commands::deep_link_sign_in(*core.context, c.link.empty() ? link : c.link);
        core.shell.join_tasks();
        auto errors = events_named("auth-error");
        ASSERT_EQ(errors.size(), before + 1) << c.error;
        EXPECT_EQ(errors.back().second, Json(c.error));
        EXPECT_EQ(state().code_verifier, pending.code_verifier) << c.error;
        EXPECT_FALSE(state().access_token) << c.error;
    }
    EXPECT_TRUE(events_named("auth-complete").empty());
}

TEST_F(DeepLinkTest, AnIdentityTokenWithoutAUsableSubSignsInWithoutAUser) {
    // Runs once with no sub and once with an empty one. Both must leave user_sub unset, so
    // commands that need a user still refuse although tokens are held.
    for (std::optional<std::string> sub :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        provider.set_user_sub(sub);
        commands::deep_link_sign_in(*core.context, pending_callback_link());
        core.shell.join_tasks();
        EXPECT_TRUE(state().access_token);
        EXPECT_FALSE(state().user_sub);
        EXPECT_EQ(core.call("get_manuscripts").value, Json("Not authenticated"));
    }
    EXPECT_EQ(events_named("auth-complete").size(), 2u);
}

TEST_F(DeepLinkTest, AStoreThatCannotSaveDoesNotFailTheSignIn) {
    core.credentials.fail_with = "keyring locked";
    std::string link = pending_callback_link();
    ::testing::internal::CaptureStderr();
    commands::deep_link_sign_in(*core.context, link);
    // Nothing is joined here: the failed save has been written to stderr, and auth-complete
    // emitted, by the time the call returns.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Failed to save refresh token to keychain: keyring locked\n");
    EXPECT_EQ(events_named("auth-complete").size(), 1u);
    EXPECT_TRUE(state().refresh_token);
    // The token lives only in memory for this session, since the store took nothing.
    EXPECT_FALSE(core.credentials.token);
}

// The link's code and state are still good, but logging out removes the stored verifier, so the
// callback fails just as a spent one does.
TEST_F(DeepLinkTest, SigningOutWhileASignInIsPendingSpendsIt) {
    std::string link = pending_callback_link();
    ASSERT_TRUE(core.call("auth_logout").ok);
    commands::deep_link_sign_in(*core.context, link);
    core.shell.join_tasks();
    auto errors = events_named("auth-error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].second, Json("No code verifier stored"));
}

}  // namespace
}  // namespace quorvel::testing
