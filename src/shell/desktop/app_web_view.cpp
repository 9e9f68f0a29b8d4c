/*
 * Hosts the page in a WebKit view and connects it to the runtime. A page message enters through
 * on_ipc, runs as a runtime call and is answered on the main loop through a PendingReply; events
 * go the other way through deliver_event(). The page's files come from serve() under the custom
 * scheme, and on_decide_policy keeps navigation within APP_ORIGIN. Signal handlers receive the
 * object as a raw pointer, so the destructor disconnects them.
 */
#include "shell/desktop/app_web_view.hpp"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "shell/asset_server.hpp"
#include "shell/bridge_protocol.hpp"
#include "shell/desktop/page_scripts.hpp"
#include "shell/desktop/rendering.hpp"

namespace quorvel::shell::desktop {
namespace {

// One pending answer to the page. The reply and the script context are released on the main
// loop as soon as the answer is given; exactly one answer goes out.
class PendingReply {
public:
    // Takes its own references, because the ones WebKit passes are only lent for the length of the
    // signal.
    PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
        : m_reply(webkit_script_message_reply_ref(reply)),
          m_context(JSC_CONTEXT(g_object_ref(context))) {}
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;

    void answer(const Answer& answer) {
        // An empty reply means the answer has already gone out; a second one is dropped.
        if (!m_reply)
            return;
        std::string text = envelope_wire(answer);
        // Built in the message's own context: a value from another context would not reach it.
        GObjectPtr<JSCValue> value(jsc_value_new_from_json(m_context.get(), text.c_str()));
        webkit_script_message_reply_return_value(m_reply.get(), value.get());
        // After this the destructor has nothing left to release, whichever thread drops the last
        // shared pointer.
        m_reply.reset();
        m_context.reset();
    }

private:
    GObjectPtr<WebKitScriptMessageReply> m_reply;
    GObjectPtr<JSCContext> m_context;
};

// The message's text as WebKit copied it out, without a second copy: a report's call can be
// hundreds of megabytes. Null when the message is not a string.
GCharPtr value_text(JSCValue* value) {
    return GCharPtr(jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr);
}

// For answers known while the signal is still running: the temporary takes its references, answers
// and releases them at once.
void reply_now(WebKitScriptMessageReply* reply, JSCValue* value, const Answer& answer) {
    PendingReply(reply, jsc_value_get_context(value)).answer(answer);
}

void make_private_dir(const std::filesystem::path& path) {
    g_mkdir_with_parents(path.c_str(), 0700);
    // The mode given to mkdir applies only to directories it creates, so one that already exists
    // is narrowed to its owner here.
    chmod(path.c_str(), 0700);
}

// The page's alert or confirm waits until the script dialog is closed: when its native dialog is
// gone, whether the user responded or not.
class ScriptDialogRef {
public:
    // Holding a reference tells WebKit that the dialog is answered later, after the signal handler
    // has returned.
    explicit ScriptDialogRef(WebKitScriptDialog* dialog)
        : m_dialog(webkit_script_dialog_ref(dialog)) {}
    ScriptDialogRef(const ScriptDialogRef&) = delete;
    ScriptDialogRef& operator=(const ScriptDialogRef&) = delete;
    ~ScriptDialogRef() {
        // Closing lets the page's script continue. It comes before the unref, which may free the
        // dialog.
        webkit_script_dialog_close(m_dialog);
        webkit_script_dialog_unref(m_dialog);
    }
    WebKitScriptDialog* get() const { return m_dialog; }

private:
    WebKitScriptDialog* m_dialog;
};

void on_alert_response(GtkDialog* dialog, gint response, gpointer data) {
    WebKitScriptDialog* script_dialog = static_cast<ScriptDialogRef*>(data)->get();
    // Only a confirm carries a yes or no, and WebKit accepts the setter for that type alone. Any
    // response but OK, such as Cancel or closing the window, counts as no.
    if (webkit_script_dialog_get_dialog_type(script_dialog) == WEBKIT_SCRIPT_DIALOG_CONFIRM)
        webkit_script_dialog_confirm_set_confirmed(script_dialog, response == GTK_RESPONSE_OK);
    // Comes last: destroying the native dialog also ends the script dialog, so the confirm result
    // must be set by then.
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

}  // namespace

AppWebView::AppWebView(Runtime& runtime, const std::optional<std::filesystem::path>& data_dir)
    : m_runtime(runtime) {
    GObjectPtr<WebKitWebsiteDataManager> data;
    if (data_dir) {
        std::filesystem::path base = *data_dir / "webview";
        make_private_dir(base / "data");
        make_private_dir(base / "cache");
        data.reset(webkit_website_data_manager_new("base-data-directory", (base / "data").c_str(),
                                                   "base-cache-directory", (base / "cache").c_str(),
                                                   nullptr));
    } else {
        // Without a data directory, website data lives in memory and is gone with the process.
        data.reset(webkit_website_data_manager_new_ephemeral());
    }
    m_context.reset(webkit_web_context_new_with_website_data_manager(data.get()));
    webkit_web_context_register_uri_scheme(m_context.get(), APP_SCHEME, on_scheme_request, this,
                                           nullptr);

    m_content.reset(webkit_user_content_manager_new());
    // The signal is connected before the handler name is registered, so no message can arrive
    // while nobody listens.
    g_signal_connect(m_content.get(), "script-message-with-reply-received::ipc", G_CALLBACK(on_ipc),
                     this);
    webkit_user_content_manager_register_script_message_handler_with_reply(m_content.get(), "ipc",
                                                                           nullptr);
    // Injected at document start, so it runs before the page's own scripts, and in the top frame
    // only.
    GObjectPtr<WebKitUserScript> links(
        webkit_user_script_new(CLICKED_LINK_SCRIPT, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
    webkit_user_content_manager_add_script(m_content.get(), links.get());

    // A new widget has a floating reference. Sinking it makes m_view an owner, so the view stays
    // alive even when its container lets go.
    m_view.reset(WEBKIT_WEB_VIEW(
        g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", m_context.get(),
                                       "user-content-manager", m_content.get(), nullptr))));
    choose_rendering(webkit_web_view_get_settings(m_view.get()));
    g_signal_connect(m_view.get(), "decide-policy", G_CALLBACK(on_decide_policy), this);
    g_signal_connect(m_view.get(), "script-dialog", G_CALLBACK(on_script_dialog), this);
}

AppWebView::~AppWebView() {
    // The view and the content manager may outlive this object if something else holds them.
    // Matching by data pointer also covers the handler that add_test_probe() connects.
    g_signal_handlers_disconnect_by_data(m_view.get(), this);
    g_signal_handlers_disconnect_by_data(m_content.get(), this);
}

void AppWebView::load(const std::string& start_page) {
    webkit_web_view_load_uri(m_view.get(), (std::string(APP_ORIGIN) + start_page).c_str());
}

bool AppWebView::shows_app_page() const {
    const char* uri = webkit_web_view_get_uri(m_view.get());
    // The URI is null until something has been loaded, which counts as not being the app's page.
    return uri && std::string_view(uri).starts_with(APP_ORIGIN);
}

void AppWebView::deliver_event(const std::string& name, const Json& payload) {
    // The name and payload travel as arguments, not as script source, so quotes in them cannot
    // break the script. GVariant strings must be valid UTF-8, which to_wire() ensures for the
    // payload.
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    g_variant_dict_insert(&arguments, "name", "s", name.c_str());
    g_variant_dict_insert(&arguments, "payload", "s", to_wire(payload).c_str());
    // A length of -1 marks a null-terminated script. With no callback given, the outcome is not
    // reported. The call takes over the floating variant.
    webkit_web_view_call_async_javascript_function(m_view.get(), DELIVER_EVENT_SCRIPT, -1,
                                                   g_variant_dict_end(&arguments), nullptr, nullptr,
                                                   nullptr, nullptr, nullptr);
}

// The script runs at document start, so it must be added before load() to see the first page.
void AppWebView::add_test_probe(const std::string& script) {
    g_signal_connect(m_content.get(), "script-message-with-reply-received::quorvelTest",
                     G_CALLBACK(on_test_log), this);
    webkit_user_content_manager_register_script_message_handler_with_reply(m_content.get(),
                                                                           "quorvelTest", nullptr);
    GObjectPtr<WebKitUserScript> probe(
        webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
    webkit_user_content_manager_add_script(m_content.get(), probe.get());
}

void AppWebView::on_scheme_request(WebKitURISchemeRequest* request, gpointer self) {
    static_cast<AppWebView*>(self)->serve(request);
}

void AppWebView::serve(WebKitURISchemeRequest* request) {
    std::string_view uri = webkit_uri_scheme_request_get_uri(request);
    // Each path through this function finishes the request exactly once, either here with an error
    // or at the end with a response. WebKit copies the error, so it can be freed on return.
    auto fail = [request](GIOErrorEnum code, const char* text) {
        GErrorPtr error(g_error_new_literal(G_IO_ERROR, code, text));
        webkit_uri_scheme_request_finish_error(request, error.get());
    };
    if (!uri.starts_with(APP_ORIGIN))
        return fail(G_IO_ERROR_NOT_FOUND, "not found");
    // The part after APP_ORIGIN gets a leading slash: "index.html" is looked up as "/index.html",
    // and an empty rest becomes "/", the page.
    auto served = serve_asset(m_runtime.context().assets(),
                              "/" + std::string(uri.substr(std::string_view(APP_ORIGIN).size())));
    if (served.is_error())
        return fail(G_IO_ERROR_FAILED, served.error().c_str());
    if (!served.value())
        return fail(G_IO_ERROR_NOT_FOUND, "not found");
    ServedAsset& asset = *served.value();
    gsize size = asset.body.size();
    // Copies the body, because WebKit reads the stream after this function has returned and the
    // asset is gone.
    GObjectPtr<GBytes> bytes(g_bytes_new(asset.body.data(), size));
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
    GObjectPtr<WebKitURISchemeResponse> response(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
    webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
    webkit_uri_scheme_response_set_content_type(response.get(), asset.mime_type.c_str());
    // fetch() sees only the headers given here; frames are refused outright.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", asset.mime_type.c_str());
    soup_message_headers_append(headers, "Content-Security-Policy", "frame-src 'none'");
    soup_message_headers_append(headers, "Cache-Control", "no-store");
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

gboolean AppWebView::on_ipc(WebKitUserContentManager*, JSCValue* value,
                            WebKitScriptMessageReply* reply, gpointer data) {
    auto* self = static_cast<AppWebView*>(data);
    // Checked for each message, since the answer depends on what the view shows at that moment. A
    // message from elsewhere is refused before it is parsed.
    if (!self->shows_app_page()) {
        reply_now(reply, value, {false, Json(std::string(NOT_FROM_APP_PAGE))});
        return TRUE;
    }
    GCharPtr text = value_text(value);
    // A message that is not a string becomes an empty text, which the parser refuses as not being
    // a JSON object.
    auto call = parse_page_message(text ? std::string_view(text.get()) : std::string_view());
    if (call.is_error()) {
        reply_now(reply, value, {false, Json(call.error())});
        return TRUE;
    }
    auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
    // The answer may come later and from another thread, while WebKit and its script values belong
    // to the main loop, so it is moved there first. The callback holds the pending reply but not
    // this object, so a late answer does not touch a destroyed view.
    self->m_runtime.call(call.release_value(), CallSource::app_page(), [pending](Answer answer) {
        run_on_main([pending, answer = std::move(answer)] { pending->answer(answer); });
    });
    return TRUE;
}

gboolean AppWebView::on_test_log(WebKitUserContentManager*, JSCValue* value,
                                 WebKitScriptMessageReply* reply, gpointer) {
    GCharPtr text = value_text(value);
    std::fprintf(stderr, "page: %s\n", text ? text.get() : "");
    std::fflush(stderr);
    // The probe's promise needs an answer too, or it would stay pending.
    reply_now(reply, value, {true, nullptr});
    return TRUE;
}

gboolean AppWebView::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                      WebKitPolicyDecisionType type, gpointer) {
    // Returning false leaves the decision to WebKit's default handling.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return FALSE;
    // A request for a new window has another type and skips this branch, so it is ignored even
    // when it points at the app's own pages.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        if (uri && std::string_view(uri).starts_with(APP_ORIGIN))
            return FALSE;
    }
    // Other origins and new windows: links reach the system browser through the opener.
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

gboolean AppWebView::on_script_dialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer) {
    WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    // Prompts and before-unload questions keep WebKit's own dialogs.
    if (type != WEBKIT_SCRIPT_DIALOG_ALERT && type != WEBKIT_SCRIPT_DIALOG_CONFIRM)
        return FALSE;
    bool confirm = type == WEBKIT_SCRIPT_DIALOG_CONFIRM;
    // Returns the view itself when it is not inside a window, hence the check before it is used as
    // the parent.
    GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
    // The message goes through "%s" so that percent signs written by the page are not read as a
    // format.
    GtkWidget* native = gtk_message_dialog_new(
        GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr,
        static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        confirm ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO,
        confirm ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_OK, "%s",
        webkit_script_dialog_get_message(dialog));
    gtk_window_set_title(GTK_WINDOW(native), "Quorvel");
    // The reference belongs to the signal connection, so the page waits as long as the native
    // dialog exists.
    connect_owned(native, "response", G_CALLBACK(on_alert_response),
                  std::make_unique<ScriptDialogRef>(dialog));
    // Shows the dialog without a nested main loop; other work continues until the response
    // arrives.
    gtk_widget_show(native);
    return TRUE;
}

}  // namespace quorvel::shell::desktop
