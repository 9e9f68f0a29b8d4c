// The only file of the core that speaks GLib: libsecret's synchronous calls, each run against
// a cancellable that a timer thread cancels when the limit passes.
#include "auth/secret_service_store.hpp"

#include <libsecret/secret.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "text/utf8.hpp"

namespace quorvel::auth {
namespace {

// SERVICE and ACCOUNT are the attributes that identify the entry in store, lookup and clear;
// changing either puts an entry saved earlier out of reach.
constexpr const char* SERVICE = "quorvel";
constexpr const char* ACCOUNT = "refresh_token";
constexpr const char* LABEL = "Quorvel sign-in (service quorvel, account refresh_token)";

// unique_ptr skips its deleter for null, which matters because g_error_free and g_object_unref
// must not be given null.
struct GErrorDeleter {
    void operator()(GError* error) const { g_error_free(error); }
};
struct GObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct SecretValueDeleter {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using ErrorPtr = std::unique_ptr<GError, GErrorDeleter>;
using CancellablePtr = std::unique_ptr<GCancellable, GObjectDeleter>;
using SecretValuePtr = std::unique_ptr<SecretValue, SecretValueDeleter>;

// Built once, on first use. Zeroing the SecretSchema leaves a null name after the two attributes,
// which is how libsecret finds the end of the list. With SECRET_SCHEMA_NONE the schema name also
// takes part in matching, so renaming it would hide stored entries.
const SecretSchema* schema() {
    static const SecretSchema value = [] {
        SecretSchema s{};
        s.name = "com.quorvel.desktop.Credential";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &value;
}

// Cancels the call's cancellable when the limit passes before the call has returned.
class CallDeadline {
public:
    CallDeadline(std::chrono::milliseconds limit)
        : m_cancellable(g_cancellable_new()), m_timer([this, limit] {
              std::unique_lock lock(m_mutex);
              // The predicate covers spurious wakeups and a call that ends before this thread
              // starts waiting: with m_done set the wait returns true and nothing is cancelled.
              if (!m_done_cv.wait_for(lock, limit, [this] { return m_done; }))
                  g_cancellable_cancel(m_cancellable.get());
          }) {}
    // Sets the flag under the mutex so that the timer cannot miss it between its check and its
    // wait. The join then keeps the mutex, the condition variable and the cancellable alive until
    // the thread has finished with them.
    ~CallDeadline() {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_done_cv.notify_all();
        m_timer.join();
    }
    CallDeadline(const CallDeadline&) = delete;
    CallDeadline& operator=(const CallDeadline&) = delete;

    GCancellable* cancellable() const { return m_cancellable.get(); }

private:
    CancellablePtr m_cancellable;
    std::mutex m_mutex;
    std::condition_variable m_done_cv;
    bool m_done = false;
    // Declared last because members are initialized in declaration order and the thread uses those
    // above as soon as it starts.
    std::thread m_timer;
};

// Each operation takes the mutex before it creates its CallDeadline, so time spent queueing behind
// another call does not count against the limit.
class SecretServiceStore final : public CredentialStore {
public:
    explicit SecretServiceStore(std::chrono::milliseconds timeout) : m_timeout(timeout) {}

    Result<void> save(const std::string& token) override {
        TRY(check_refresh_token_size(token));
        std::lock_guard lock(m_mutex);
        SecretValuePtr value(
            secret_value_new(token.data(), static_cast<gssize>(token.size()), "text/plain"));
        CallDeadline deadline(m_timeout);
        GError* raw = nullptr;
        gboolean stored = secret_password_store_binary_sync(
            schema(), SECRET_COLLECTION_DEFAULT, LABEL, value.get(), deadline.cancellable(), &raw,
            "service", SERVICE, "account", ACCOUNT, nullptr);
        ErrorPtr error(raw);
        if (!stored)
            return failure(error.get());
        return {};
    }

    Result<std::optional<std::string>> load() override {
        std::lock_guard lock(m_mutex);
        CallDeadline deadline(m_timeout);
        GError* raw = nullptr;
        SecretValuePtr value(secret_password_lookup_binary_sync(schema(), deadline.cancellable(),
                                                                &raw, "service", SERVICE, "account",
                                                                ACCOUNT, nullptr));
        ErrorPtr error(raw);
        if (error)
            return failure(error.get());
        // No value and no error means that there is no entry, reported as nullopt; an entry with
        // empty content gives an empty string instead.
        if (!value)
            return std::optional<std::string>();
        gsize length = 0;
        const gchar* bytes = secret_value_get(value.get(), &length);
        if (!bytes || length == 0)
            return std::optional<std::string>(std::string());
        if (!g_utf8_validate(bytes, static_cast<gssize>(length), nullptr))
            return Error("credential store: the stored refresh token is not valid UTF-8");
        return std::optional<std::string>(std::string(bytes, length));
    }

    Result<void> remove() override {
        std::lock_guard lock(m_mutex);
        CallDeadline deadline(m_timeout);
        GError* raw = nullptr;
        // The return value is ignored because it is also false when nothing matched. Failure is
        // judged by the GError alone, so removing a missing entry succeeds.
        secret_password_clear_sync(schema(), deadline.cancellable(), &raw, "service", SERVICE,
                                   "account", ACCOUNT, nullptr);
        ErrorPtr error(raw);
        if (error)
            return failure(error.get());
        return {};
    }

private:
    Error failure(const GError* error) const {
        if (!error)
            return Error("credential store failure: unknown error");
        // Must come before the domain test below: cancellation is itself in the G_IO_ERROR domain
        // and would otherwise be reported with GLib's text instead of the limit.
        if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
            return Error("credential store not accessible: no answer within " + limit_text());
        if (error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR)
            return Error(std::string("credential store not accessible: ") + error->message);
        return Error(std::string("credential store failure: ") + error->message);
    }

    // Whole seconds are written as seconds: 10000 gives "10 seconds", while 1500 gives "1500 ms".
    std::string limit_text() const {
        auto ms = m_timeout.count();
        return ms % 1000 == 0 ? std::to_string(ms / 1000) + " seconds" : std::to_string(ms) + " ms";
    }

    std::chrono::milliseconds m_timeout;
    std::mutex m_mutex;  // one call at a time
};

}  // namespace

Result<void> check_refresh_token_size(std::string_view token) {
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < token.size();) {
        std::size_t length;
        char32_t c = text::decode_utf8(token, pos, length);
        // Characters from U+10000 up need a surrogate pair in UTF-16: U+1F600 is four bytes here
        // and counts as two units, while U+00E9 is two bytes and counts as one.
        units += c >= 0x10000 ? 2 : 1;
        pos += length;
    }
    // Exactly 1280 units still pass, for example 640 characters that need two units each.
    if (units > MAX_REFRESH_TOKEN_UTF16_UNITS)
        return Error("refresh token too long for the credential store: at most " +
                     std::to_string(MAX_REFRESH_TOKEN_UTF16_UNITS) +
                     " UTF-16 code units (2560 bytes)");
    return {};
}

std::unique_ptr<CredentialStore> make_secret_service_store(std::chrono::milliseconds timeout) {
    return std::make_unique<SecretServiceStore>(timeout);
}

}  // namespace quorvel::auth
