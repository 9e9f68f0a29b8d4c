// An in-process identity provider on 127.0.0.1 for tests and the browser host's --fake-services.
//
// It serves what the program uses of a real provider:
//   GET  /.well-known/openid-configuration   discovery document (issuer, jwks_uri, endpoints)
//   GET  /.well-known/jwks.json              the public key set (one RS256 key)
//   GET  /authorize                          302 to redirect_uri?code=…&state=… (PKCE S256 only)
//   POST /oauth/token                        authorization_code (checks the code verifier) and
//                                            refresh_token (rotates the refresh token) grants
// Tokens are RS256 JWTs signed with a key the fake generates when it starts. Tests can script the
// token endpoint's next answers (status, body, delay) and read back the form bodies it received.
//
// Point the program at it with Settings::auth_base_url = base_url() (or QUORVEL_AUTH_BASE_URL).
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fakes/test_rsa_key.hpp"
#include "util/json.hpp"

namespace quorvel::fakes {

struct ScriptedReply {
    int status = 200;
    std::string body;
    std::string content_type = "application/json";
    // Answer only after this long, or when the provider stops: a provider that hangs.
    std::chrono::milliseconds delay{0};
};

class FakeIdentityProvider {
public:
    // Starts serving at once; tokens are issued for client_id. Throws std::runtime_error when it
    // cannot start.
    explicit FakeIdentityProvider(std::string client_id);
    ~FakeIdentityProvider();
    FakeIdentityProvider(const FakeIdentityProvider&) = delete;
    FakeIdentityProvider& operator=(const FakeIdentityProvider&) = delete;

    std::string base_url() const;  // "http://127.0.0.1:PORT", no trailing slash
    std::string issuer() const;    // base_url() + "/"
    std::string kid() const;       // the id of the current signing key
    TestRsaKey key() const;

    // An identity token signed with the current key. Claims: iss, sub, aud, iat, exp (one hour),
    // and the user's name and email; members of `claims` replace or add to them, a null member
    // removes one.
    std::string make_id_token(const Json& claims = Json::object()) const;

    // The "sub" of issued identity tokens (default "auth0|fake-user"); none omits the claim.
    void set_user_sub(std::optional<std::string> sub);
    // A refresh token the token endpoint accepts, as if from an earlier sign-in.
    std::string issue_refresh_token();
    // A new signing key with a new id replaces the published one.
    void rotate_key();

    // The next token request gets this answer, whatever it asks. Replies queue up in order.
    void push_token_reply(ScriptedReply reply);

    // The form bodies of the token requests received so far.
    std::vector<std::string> token_requests() const;
    // How often the key set was fetched.
    int key_set_fetches() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace quorvel::fakes
