/*
 * Runs a small HTTP server on a loopback port, in its own thread, and answers discovery, key set,
 * sign-in and token requests from one shared State. Server handlers and test calls touch that
 * State from different threads, so whatever changes after start-up sits behind its mutex. A
 * sign-in first passes through authorize(), which stores a code with its challenge and redirect
 * address. token() then spends the code and hands out a signed identity token and a refresh token,
 * which a later refresh spends in turn. Scripted replies come before all of this at the token
 * endpoint.
 */
#include "fakes/fake_identity_provider.hpp"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "text/percent_decode.hpp"
#include "util/base64.hpp"
#include "util/http.hpp"
#include "util/random.hpp"
#include "util/sha256.hpp"

namespace quorvel::fakes {
namespace {

// Sixteen random bytes behind a readable prefix, so codes, tokens and key ids differ between calls
// and between fakes. A failing random source throws here instead of yielding a predictable value.
std::string random_text(const char* prefix) {
    auto bytes = secure_random_bytes(16);
    if (bytes.is_error())
        throw std::runtime_error(bytes.error());
    return prefix + base64url_encode(bytes.value());
}

long long unix_now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The fields of an application/x-www-form-urlencoded body (the last of a name wins).
std::map<std::string, std::string> parse_form(const std::string& body) {
    std::map<std::string, std::string> fields;
    std::string_view rest = body;
    // Splitting comes before decoding, so an encoded '&' or '=' inside a value is not taken for a
    // separator. For "a=1&b&c=" this stores a as "1" and c as an empty string, while "b" has no
    // '=' and is dropped.
    while (!rest.empty()) {
        auto amp = rest.find('&');
        std::string_view piece = rest.substr(0, amp);
        auto eq = piece.find('=');
        if (eq != std::string_view::npos)
            fields[text::form_decode(piece.substr(0, eq))] =
                text::form_decode(piece.substr(eq + 1));
        if (amp == std::string_view::npos)
            break;
        rest.remove_prefix(amp + 1);
    }
    return fields;
}

void send_json(httplib::Response& response, int status, const Json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

Json oauth_error(const std::string& error, const std::string& description) {
    return Json{{"error", error}, {"error_description", description}};
}

// Making a 2048-bit key takes a while; fakes start with one key per process (under their own
// random key ids) and rotate_key() makes a fresh one.
TestRsaKey shared_key() {
    // The static is generated on first use, once even when several threads ask together. Callers
    // get a copy, so rotating the key of one fake leaves the others alone.
    static const TestRsaKey key = TestRsaKey::generate();
    return key;
}

}  // namespace

struct FakeIdentityProvider::State {
    struct PendingCode {
        std::string challenge;
        std::string redirect_uri;
    };

    // The constructor sets this and the port before the server thread starts, which is why
    // handlers read both without the mutex.
    std::string client_id;
    httplib::Server server;
    std::thread thread;
    int port = 0;

    // Guards the data declared below it. Methods ending in _locked rely on the caller holding it
    // and must not lock it themselves, as it is not recursive.
    mutable std::mutex mutex;
    std::condition_variable stopping_cv;
    bool stopping = false;
    TestRsaKey key = shared_key();
    // Fakes in one process start with the same key, so the random id is what tells their published
    // keys apart.
    std::string kid = random_text("kid-");
    std::optional<std::string> user_sub = "auth0|fake-user";
    // Codes handed out by authorize() and not yet tried at the token endpoint.
    std::map<std::string, PendingCode> codes;
    // Refresh tokens that still work: being in the set is the whole test, and using one removes
    // it.
    std::set<std::string> refresh_tokens;
    std::deque<ScriptedReply> scripted;
    // Raw bodies in order of arrival, including those answered by a scripted reply or with an
    // error.
    std::vector<std::string> token_requests;
    int key_set_fetches = 0;

    std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port); }

    // Callers hold the mutex.
    std::string id_token_locked(const Json& claims) const {
        Json payload = Json::object();
        payload["iss"] = base_url() + "/";
        // Without a subject the claim is absent from the token, not present as null.
        if (user_sub)
            payload["sub"] = *user_sub;
        payload["aud"] = client_id;
        // The profile claims the page reads: the greeting and Settings show them.
        payload["name"] = "Robin Ashdown";
        payload["email"] = "robin.ashdown@example.com";
        payload["iat"] = unix_now();
        payload["exp"] = unix_now() + 3600;
        // Runs after the defaults are in place, so a caller can override even iss or exp. For
        // example {"sub": null, "nonce": "n"} removes sub and adds nonce.
        for (const auto& [name, value] : claims.items()) {
            if (value.is_null())
                payload.erase(name);
            else
                payload[name] = value;
        }
        // The id and the signing key are read under the same lock, so the header names the key
        // that really signed, even while rotate_key() runs in another thread.
        Json header = {{"alg", "RS256"}, {"typ", "JWT"}, {"kid", kid}};
        return sign_jwt(key, header, payload);
    }

    // The caller holds the mutex. The new refresh token is registered before the answer is built,
    // so the client can use it as soon as it arrives; the access token is random text that is not
    // stored.
    Json token_answer_locked() {
        std::string refresh = random_text("fake-rt-");
        refresh_tokens.insert(refresh);
        return Json{{"access_token", random_text("fake-at-")},
                    {"id_token", id_token_locked(Json::object())},
                    {"refresh_token", refresh},
                    {"scope", "openid profile email offline_access"},
                    {"expires_in", 86400},
                    {"token_type", "Bearer"}};
    }

    void authorize(const httplib::Request& request, httplib::Response& response) {
        auto param = [&](const char* name) { return request.get_param_value(name); };
        // A missing parameter reads as an empty string and so fails these comparisons. Only state
        // is tested for presence, so an empty state is accepted and sent back.
        if (param("response_type") != "code" || param("client_id") != client_id ||
            param("code_challenge_method") != "S256" || param("code_challenge").empty() ||
            param("redirect_uri").empty() || !request.has_param("state")) {
            response.status = 400;
            response.set_content("bad authorize request", "text/plain");
            return;
        }
        std::string code = random_text("code-");
        {
            std::lock_guard lock(mutex);
            codes[code] = {param("code_challenge"), param("redirect_uri")};
        }
        // The state is encoded again on its way back, so one that contains '&' or '=' still
        // arrives as a single parameter.
        response.set_redirect(param("redirect_uri") + "?code=" + url_encode_component(code) +
                              "&state=" + url_encode_component(param("state")));
    }

    void token(const httplib::Request& request, httplib::Response& response) {
        // A unique_lock, because the wait for a scripted delay has to release the mutex while it
        // sleeps; otherwise other requests and test calls would block for the whole delay.
        std::unique_lock lock(mutex);
        token_requests.push_back(request.body);
        if (!scripted.empty()) {
            // The reply leaves the queue before the wait. Once the mutex is released, another
            // request may take the next reply, so a reference to the front would not stay valid.
            ScriptedReply reply = std::move(scripted.front());
            scripted.pop_front();
            // The predicate keeps spurious wake-ups from cutting the delay short, and lets the
            // destructor end it early. The scripted answer is filled in either way.
            stopping_cv.wait_for(lock, reply.delay, [this] { return stopping; });
            response.status = reply.status;
            response.set_content(reply.body, reply.content_type);
            return;
        }
        // Not const, since operator[] adds an empty string for a missing field. An absent code is
        // therefore looked up as "", which matches nothing because issued codes start with
        // "code-".
        auto form = parse_form(request.body);
        if (form["client_id"] != client_id)
            return send_json(response, 401, oauth_error("invalid_client", "Unknown client"));
        if (form["grant_type"] == "authorization_code") {
            auto pending = codes.find(form["code"]);
            if (pending == codes.end())
                return send_json(response, 403,
                                 oauth_error("invalid_grant", "Invalid authorization code"));
            // Copied first, because erasing the entry invalidates the iterator. As the erase
            // precedes the checks, a wrong verifier costs the code too, and a second try with the
            // right one gets "Invalid authorization code".
            PendingCode expected = pending->second;
            codes.erase(pending);  // a code is good for one try only
            // The S256 rule of PKCE: the hash of the verifier, in base64url, must equal the
            // challenge sent to authorize().
            if (base64url_encode(sha256(form["code_verifier"])) != expected.challenge)
                return send_json(response, 403,
                                 oauth_error("invalid_grant", "Failed to verify code verifier"));
            if (form["redirect_uri"] != expected.redirect_uri)
                return send_json(response, 403,
                                 oauth_error("invalid_grant", "redirect_uri mismatch"));
            return send_json(response, 200, token_answer_locked());
        }
        if (form["grant_type"] == "refresh_token") {
            // Rotation: the refresh token used is spent, the answer carries the next one.
            if (refresh_tokens.erase(form["refresh_token"]) == 0)
                return send_json(response, 403,
                                 oauth_error("invalid_grant", "Unknown or invalid refresh token."));
            return send_json(response, 200, token_answer_locked());
        }
        // A request without any grant_type also ends here.
        send_json(response, 403, oauth_error("unsupported_grant_type", "Unsupported grant type"));
    }
};

// The handlers hold a reference to the heap-allocated State, so it has to outlive the server
// thread; the destructor sees to that by joining.
FakeIdentityProvider::FakeIdentityProvider(std::string client_id)
    : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    s.client_id = std::move(client_id);
    s.server.Get("/.well-known/openid-configuration", [&s](const httplib::Request&,
                                                           httplib::Response& response) {
        // Built per request, because the port is not known yet when the routes are registered.
        std::string base = s.base_url();
        send_json(response, 200,
                  Json{{"issuer", base + "/"},
                       {"authorization_endpoint", base + "/authorize"},
                       {"token_endpoint", base + "/oauth/token"},
                       {"jwks_uri", base + "/.well-known/jwks.json"},
                       {"id_token_signing_alg_values_supported", Json::array({"RS256"})}});
    });
    s.server.Get(
        "/.well-known/jwks.json", [&s](const httplib::Request&, httplib::Response& response) {
            // One lock covers the count and the published key with its id. After a rotation the
            // old id is gone from the set, so tokens signed earlier no longer find their key here.
            std::lock_guard lock(s.mutex);
            ++s.key_set_fetches;
            send_json(response, 200, Json{{"keys", Json::array({s.key.public_jwk(s.kid)})}});
        });
    s.server.Get("/authorize", [&s](const httplib::Request& request, httplib::Response& response) {
        s.authorize(request, response);
    });
    s.server.Post("/oauth/token",
                  [&s](const httplib::Request& request, httplib::Response& response) {
                      s.token(request, response);
                  });
    // Binding here, not in the thread, makes the port known to base_url() and lets a failure throw
    // while there is no thread to join.
    s.port = s.server.bind_to_any_port("127.0.0.1");
    if (s.port <= 0)
        throw std::runtime_error("fake identity provider: cannot bind");
    s.thread = std::thread([&s] { s.server.listen_after_bind(); });
    // stop() does nothing until the loop runs, so wait for it before anyone can stop the fake.
    while (!s.server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeIdentityProvider::~FakeIdentityProvider() {
    {
        // The flag is set under the mutex so that a handler about to wait cannot miss it. Wake-up,
        // stop and join follow in that order; without the wake-up a long scripted delay would hold
        // up the shutdown.
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->stopping_cv.notify_all();
    m_state->server.stop();
    m_state->thread.join();
}

std::string FakeIdentityProvider::base_url() const {
    return m_state->base_url();
}

std::string FakeIdentityProvider::issuer() const {
    return base_url() + "/";
}

std::string FakeIdentityProvider::kid() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->kid;
}

TestRsaKey FakeIdentityProvider::key() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->key;
}

std::string FakeIdentityProvider::make_id_token(const Json& claims) const {
    std::lock_guard lock(m_state->mutex);
    return m_state->id_token_locked(claims);
}

void FakeIdentityProvider::set_user_sub(std::optional<std::string> sub) {
    std::lock_guard lock(m_state->mutex);
    m_state->user_sub = std::move(sub);
}

std::string FakeIdentityProvider::issue_refresh_token() {
    std::lock_guard lock(m_state->mutex);
    std::string token = random_text("fake-rt-");
    m_state->refresh_tokens.insert(token);
    return token;
}

void FakeIdentityProvider::rotate_key() {
    // Generated before locking, since it is slow and would stall the requests. Key and id then
    // change under one lock, so no reader sees the new key with the old id.
    TestRsaKey fresh = TestRsaKey::generate();
    std::lock_guard lock(m_state->mutex);
    m_state->key = std::move(fresh);
    m_state->kid = random_text("kid-");
}

void FakeIdentityProvider::push_token_reply(ScriptedReply reply) {
    std::lock_guard lock(m_state->mutex);
    m_state->scripted.push_back(std::move(reply));
}

std::vector<std::string> FakeIdentityProvider::token_requests() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->token_requests;
}

int FakeIdentityProvider::key_set_fetches() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->key_set_fetches;
}

}  // namespace quorvel::fakes
