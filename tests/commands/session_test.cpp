/*
 * Exercises the sign-in commands, refresh, restore, sign-out and reading the state, against a fake
 * identity provider and a fake credential store. The signed-in state lives in core.auth behind a
 * lock, while the refresh token is also held in the credential store, so most tests check both
 * places after a call. A refresh reads the stored token, trades it at the provider, adopts the new
 * tokens and saves the rotated one. Restore verifies an identity token handed in by the caller,
 * and sign-out empties the state and the store.
 */
#include <gtest/gtest.h>

#include "commands/session.hpp"
#include "commands/sign_in_support.hpp"
#include "fakes/test_rsa_key.hpp"

namespace quorvel::testing {
namespace {

using fakes::ScriptedReply;

using SessionTest = SignInFixture;

TEST_F(SessionTest, GetAuthStateBeforeAnySignInHasTwoNulls) {
    CallOutcome outcome = core.call("get_auth_state");
    ASSERT_TRUE(outcome.ok);
    // Comparing the text also fixes that both keys are present, in this order, when there is
    // nothing to report.
    EXPECT_EQ(outcome.value.dump(), R"({"access_token":null,"id_token":null})");
}

TEST_F(SessionTest, TryRefreshAdoptsNewTokensAndStoresTheRotatedOne) {
    std::string stored = provider.issue_refresh_token();
    core.credentials.token = stored;
    {
        // The lock is held for this block alone; the command needs it too, and calling it from
        // inside would wait forever.
        auto locked = MUST(core.auth.lock());
        // Stands for a sign-in that is under way. A refresh replaces the tokens and the user but
        // must leave these two values, or that sign-in could not be completed.
        locked->code_verifier = "pending-verifier";
        locked->csrf_state = "pending-state";
    }
    CallOutcome outcome = core.call("auth_try_refresh");
    ASSERT_TRUE(outcome.ok) << outcome.value;

    auth::AuthState now = state();
    ASSERT_TRUE(now.access_token && now.id_token);
    EXPECT_EQ(outcome.value.dump(),
              Json({{"access_token", *now.access_token}, {"id_token", *now.id_token}}).dump());
    EXPECT_EQ(now.user_sub, "auth0|fake-user");
    ASSERT_TRUE(core.credentials.token);
    // The provider issued a new refresh token, and it has to replace the old one in the store as
    // well as in the state.
    EXPECT_NE(*core.credentials.token, stored);
    EXPECT_EQ(now.refresh_token, core.credentials.token);
    EXPECT_EQ(now.code_verifier, "pending-verifier");
    EXPECT_EQ(now.csrf_state, "pending-state");
    EXPECT_TRUE(core.shell.events().empty());
    // The old token is what was sent, exactly once, with the client id and no other field.
    EXPECT_EQ(provider.token_requests(),
              std::vector<std::string>{"grant_type=refresh_token&client_id=" +
                                       core.settings.auth_client_id + "&refresh_token=" + stored});

    // The rotated token is the one that works next time.
    EXPECT_TRUE(core.call("auth_try_refresh").ok);
}

TEST_F(SessionTest, TryRefreshWithoutATokenSendsNothing) {
    CallOutcome nothing = core.call("auth_try_refresh");
    EXPECT_FALSE(nothing.ok);
    EXPECT_EQ(nothing.value, Json("No refresh token stored"));

    // The store's own message is passed on unchanged, so it can be told apart from a store that is
    // merely empty. Neither case reaches the provider.
    core.credentials.fail_with = "credential store not accessible: no bus";
    CallOutcome broken = core.call("auth_try_refresh");
    EXPECT_FALSE(broken.ok);
    EXPECT_EQ(broken.value, Json("credential store not accessible: no bus"));
    EXPECT_TRUE(provider.token_requests().empty());
}

TEST_F(SessionTest, TryRefreshFailuresLeaveTheStateAlone) {
    core.sign_in("earlier-user");
    core.credentials.token = "stored";
    // The error description is preferred and the error code used when there is none. A 200 is
    // refused too if either token is missing, and a body that is not JSON gives the decoding
    // error. Two replies carry the refresh token r2, which must not be saved, as the check of the
    // store at the end shows.
    struct Case {
        ScriptedReply reply;
        const char* error;
    } cases[] = {
        {{403,
          R"({"error":"invalid_grant","error_description":"Unknown or invalid refresh token."})"},
         "Unknown or invalid refresh token."},
        {{400, R"({"error":"invalid_request"})"}, "invalid_request"},
        {{200, R"({"id_token":"i","refresh_token":"r2"})"}, "No access_token in refresh response"},
        {{200, R"({"access_token":"a","refresh_token":"r2"})"}, "No id_token in refresh response"},
        {{502, "<html>Bad gateway</html>", "text/html"}, "error decoding response body"},
    };
    for (const auto& c : cases) {
        provider.push_token_reply(c.reply);
        CallOutcome outcome = core.call("auth_try_refresh");
        EXPECT_FALSE(outcome.ok) << c.error;
        EXPECT_EQ(outcome.value, Json(c.error));
    }
    EXPECT_EQ(state().user_sub, "earlier-user");
    // sign_in set a user without tokens, so an access token here could only have come from one of
    // the refused replies, such as "a".
    EXPECT_FALSE(state().access_token);
    EXPECT_EQ(core.credentials.token, "stored");
}

TEST_F(SessionTest, AnAnswerWithoutARefreshTokenKeepsTheStoredOne) {
    core.credentials.token = "stored";
    // Providers may leave the refresh token out when it is not rotated. The stored one then stays
    // valid and must not be erased.
    provider.push_token_reply(
        {200, Json({{"access_token", "a"}, {"id_token", provider.make_id_token()}}).dump()});
    ASSERT_TRUE(core.call("auth_try_refresh").ok);
    EXPECT_EQ(core.credentials.token, "stored");
    // The state takes the refresh token from the reply, not from the store, so it stays empty
    // here.
    EXPECT_FALSE(state().refresh_token);
    EXPECT_EQ(state().access_token, "a");
}

// Reads fine, cannot write: the rotated token is lost, the refresh itself is not.
class ReadOnlyStore final : public auth::CredentialStore {
public:
    explicit ReadOnlyStore(std::string token) : m_token(std::move(token)) {}
    Result<void> save(const std::string&) override { return Error("keyring is read-only"); }
    Result<std::optional<std::string>> load() override { return std::optional(m_token); }
    Result<void> remove() override { return {}; }

private:
    std::string m_token;
};

TEST_F(SessionTest, ARotatedTokenThatCannotBeSavedIsOnlyADiagnostic) {
    ReadOnlyStore store(provider.issue_refresh_token());
    // Built by hand to put this store in place of the one in core; the rest is shared, so state()
    // still sees the result.
    Context context{core.shell, *core.db, core.auth, store, core.settings, core.data_dir};
    ::testing::internal::CaptureStderr();
    auto tokens = commands::auth_try_refresh(context);
    // The sign-in starts collecting kept jobs with this context: it must end before the context.
    core.shell.join_tasks();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Failed to save rotated refresh token: keyring is read-only\n");
    ASSERT_FALSE(tokens.is_error()) << tokens.error();
    EXPECT_EQ(state().user_sub, "auth0|fake-user");
    // The new token is kept in memory even though saving it failed.
    EXPECT_TRUE(state().refresh_token);
}

TEST_F(SessionTest, LogoutClearsTheStateAndTheStore) {
    core.credentials.token = provider.issue_refresh_token();
    ASSERT_TRUE(core.call("auth_try_refresh").ok);
    {
        auto locked = MUST(core.auth.lock());
        // The refresh filled the tokens and the user; with these two, all six fields are set
        // before the sign-out, so each of them is really seen being cleared.
        locked->code_verifier = "v";
        locked->csrf_state = "s";
    }
    CallOutcome outcome = core.call("auth_logout");
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.value, Json(nullptr));
    auth::AuthState now = state();
    EXPECT_FALSE(now.access_token || now.id_token || now.refresh_token || now.code_verifier ||
                 now.csrf_state || now.user_sub);
    EXPECT_FALSE(core.credentials.token);
    EXPECT_EQ(core.call("get_auth_state").value.dump(), R"({"access_token":null,"id_token":null})");

    // Nothing stored, or a store that fails: still signed out without complaint.
    EXPECT_TRUE(core.call("auth_logout").ok);
    core.sign_in("u");
    // Removing the stored token now fails, yet the state must be cleared and the call must
    // succeed.
    core.credentials.fail_with = "keyring gone";
    EXPECT_TRUE(core.call("auth_logout").ok);
    EXPECT_FALSE(state().user_sub);
}

TEST_F(SessionTest, RestoreAdoptsAValidIdentityToken) {
    {
        auto locked = MUST(core.auth.lock());
        // Restore is given no refresh token, so an earlier one and a pending verifier have to stay
        // as they are.
        locked->refresh_token = "kept";
        locked->code_verifier = "v";
    }
    std::string id_token = provider.make_id_token({{"sub", "auth0|restored"}});
    CallOutcome outcome =
        core.call("auth_restore_session", {{"accessToken", "at-1"}, {"idToken", id_token}});
    ASSERT_TRUE(outcome.ok) << outcome.value;
    EXPECT_EQ(outcome.value, Json(nullptr));
    auth::AuthState now = state();
    EXPECT_EQ(now.access_token, "at-1");
    EXPECT_EQ(now.id_token, id_token);
    // The user comes from the token's sub claim, not from an argument.
    EXPECT_EQ(now.user_sub, "auth0|restored");
    EXPECT_EQ(now.refresh_token, "kept");
    EXPECT_EQ(now.code_verifier, "v");
}

TEST_F(SessionTest, RestoreRefusesForgedTokensAndKeepsTheEarlierSignIn) {
    core.sign_in("earlier-user");
    // Signs with a key of its own while the header names the provider's kid, so the right public
    // key is found and the signature check has to be what refuses it.
    auto foreign = fakes::TestRsaKey::generate();
    auto now = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    Json claims = {{"iss", provider.issuer()},
                   {"sub", "auth0|intruder"},
                   {"aud", core.settings.auth_client_id},
                   {"exp", now + 600}};
    Json header = {{"alg", "RS256"}, {"kid", provider.kid()}};
    // After the foreign signature, each token breaks one rule: expired an hour ago, wrong
    // audience, wrong issuer, no usable subject, algorithm none with an empty signature, and text
    // that is no token at all.
    std::string forged[] = {
        fakes::sign_jwt(foreign, header, claims),
        provider.make_id_token({{"sub", "auth0|intruder"}, {"exp", now - 3600}}),
        provider.make_id_token({{"sub", "auth0|intruder"}, {"aud", "another-client"}}),
        provider.make_id_token({{"sub", "auth0|intruder"}, {"iss", "https://evil.example/"}}),
        provider.make_id_token({{"sub", nullptr}}),
        fakes::compact_jws({{"alg", "none"}, {"kid", provider.kid()}}, claims, ""),
        "not-a-token",
    };
    for (const auto& token : forged) {
        CallOutcome outcome =
            core.call("auth_restore_session", {{"accessToken", "at"}, {"idToken", token}});
        EXPECT_FALSE(outcome.ok) << token;
        EXPECT_TRUE(outcome.value.get<std::string>().starts_with("Invalid identity token: "))
            << outcome.value;
    }
    // Checked after the whole loop: none of the refused tokens replaced the user or left its
    // access token behind.
    EXPECT_EQ(state().user_sub, "earlier-user");
    EXPECT_FALSE(state().access_token);

    // A missing argument is reported by name and, unlike the cases above, without the identity
    // token prefix.
    CallOutcome missing = core.call("auth_restore_session", {{"accessToken", "at"}});
    EXPECT_EQ(missing.value, Json("invalid args `idToken` for command `auth_restore_session`: "
                                  "command auth_restore_session missing required key idToken"));
}

}  // namespace
}  // namespace quorvel::testing
