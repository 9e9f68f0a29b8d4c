// The yardstick of the start-up benchmark: a bare GTK 3 window of the application's size holding a
// WebKitGTK web view that loads a tiny page from a custom URI scheme, with nothing else. It picks
// the desktop window's way of drawing (software painting without a GPU).
//
//     bench_bare_window [--page FILE]
//
// --page serves FILE instead of the tiny page (to try a page's drawing cost in isolation). Like
// build/quorvel, it reads a probe script from QUORVEL_TEST_SCRIPT, injects it at document start
// and prints what the probe posts to window.webkit.messageHandlers.quorvelTest as
// "page: <message>" lines on standard error.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell/desktop/rendering.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr const char* TINY_PAGE =
    "<!doctype html><html lang=\"en\"><head><meta charset=\"UTF-8\"><title>Bare</title></head>"
    "<body><p id=\"bare\">Bare window</p></body></html>";

std::string g_page = TINY_PAGE;

std::string read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path);
        std::exit(2);
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void serve(WebKitURISchemeRequest* request, gpointer) {
    GBytes* bytes = g_bytes_new(g_page.data(), g_page.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(g_page.size()),
                                     "text/html");
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

gboolean on_probe(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                  gpointer) {
    char* text = jsc_value_to_string(value);
    std::fprintf(stderr, "page: %s\n", text);
    std::fflush(stderr);
    g_free(text);
    JSCValue* none = jsc_value_new_null(jsc_value_get_context(value));
    webkit_script_message_reply_return_value(reply, none);
    g_object_unref(none);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    if (argc == 3 && std::string(argv[1]) == "--page")
        g_page = read_file(argv[2]);
    else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--page FILE]\n", argv[0]);
        return 2;
    }

    WebKitWebContext* context = webkit_web_context_new();
    webkit_web_context_register_uri_scheme(context, "bare", serve, nullptr, nullptr);
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    if (const char* probe = std::getenv("QUORVEL_TEST_SCRIPT")) {
        g_signal_connect(content, "script-message-with-reply-received::quorvelTest",
                         G_CALLBACK(on_probe), nullptr);
        webkit_user_content_manager_register_script_message_handler_with_reply(
            content, "quorvelTest", nullptr);
        std::string script = read_file(probe);
        WebKitUserScript* user_script =
            webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, user_script);
        webkit_user_script_unref(user_script);
    }

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Bare");
    gtk_window_set_default_size(GTK_WINDOW(window), 1440, 1080);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                              "user-content-manager", content, nullptr));
    quorvel::shell::desktop::choose_rendering(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)));
    gtk_container_add(GTK_CONTAINER(window), view);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bare://localhost/index.html");
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
