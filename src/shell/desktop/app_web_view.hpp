// The web view holding the app's page.
//
// The page and its files come from the embedded table through the "quorvel-app" scheme registered
// on a web context of our own, whose website data (local storage included) lives in the data
// folder so preferences survive a restart. Calls arrive through the "ipc" script message handler
// (wire format: shell/bridge_protocol.hpp) and are taken only while the view shows the app's own
// origin; events go back as a script function call with the payload as an argument. Navigation
// anywhere but the app's origin, new windows and frames are refused, because the message handler
// cannot tell which frame posted.
#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>
#include <optional>
#include <string>

#include "shell/desktop/gobject_ptr.hpp"
#include "shell/runtime.hpp"

namespace quorvel::shell::desktop {

inline constexpr const char* APP_SCHEME = "quorvel-app";
inline constexpr const char* APP_ORIGIN = "quorvel-app://localhost/";

class AppWebView {
public:
    // data_dir: where website data persists; none gives an ephemeral store.
    AppWebView(Runtime& runtime, const std::optional<std::filesystem::path>& data_dir);
    ~AppWebView();
    AppWebView(const AppWebView&) = delete;
    AppWebView& operator=(const AppWebView&) = delete;

    GtkWidget* widget() const { return GTK_WIDGET(m_view.get()); }
    void load(const std::string& start_page);
    void deliver_event(const std::string& name, const Json& payload);
    bool shows_app_page() const;

    // Test runs only: a script of the test added to the page, and its log on standard error.
    void add_test_probe(const std::string& script);

private:
    static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self);
    static gboolean on_ipc(WebKitUserContentManager* manager, JSCValue* value,
                           WebKitScriptMessageReply* reply, gpointer self);
    static gboolean on_test_log(WebKitUserContentManager* manager, JSCValue* value,
                                WebKitScriptMessageReply* reply, gpointer self);
    static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self);
    static gboolean on_script_dialog(WebKitWebView* view, WebKitScriptDialog* dialog,
                                     gpointer self);

    void serve(WebKitURISchemeRequest* request);

    Runtime& m_runtime;
    GObjectPtr<WebKitWebContext> m_context;
    GObjectPtr<WebKitUserContentManager> m_content;
    GObjectPtr<WebKitWebView> m_view;  // a reference of our own, besides the window's
};

}  // namespace quorvel::shell::desktop
