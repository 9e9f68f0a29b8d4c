/*
 * Turns the page's dialog options into GTK dialogs that answer later through a callback. Each
 * public method builds its dialog and passes it to show_chooser or show_message, which ties a
 * request object to the "response" signal and returns without waiting. The response handler turns
 * the user's choice into JSON, answers the request and then gives up the dialog, which deletes the
 * request. A request deleted unanswered sends the cancelled answer from its destructor, so the
 * page is not left waiting.
 */
#include "shell/desktop/native_dialogs.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "shell/desktop/gobject_ptr.hpp"

namespace quorvel::shell::desktop {
namespace {

// A missing key or a value that is not a boolean counts as false: {"multiple": "true"} does not
// allow several files.
bool flag_member(const Json& object, const char* key) {
    auto member = object.is_object() ? object.find(key) : object.end();
    return object.is_object() && member != object.end() && member->is_boolean() &&
           member->get<bool>();
}

// {"filters": [{"name": ..., "extensions": ["pdf"]}]}
void add_filters(GtkFileChooser* chooser, const Json& options) {
    // Malformed parts are passed over rather than reported: without a "filters" array no filter is
    // added, and an extension that is not a string is skipped. The extension "pdf" becomes the
    // pattern "*.pdf".
    auto filters = options.find("filters");
    if (filters == options.end() || !filters->is_array())
        return;
    for (const Json& filter : *filters) {
        GtkFileFilter* gtk_filter = gtk_file_filter_new();
        gtk_file_filter_set_name(gtk_filter, string_member(filter, "name").value_or("").c_str());
        auto extensions = filter.is_object() ? filter.find("extensions") : filter.end();
        if (filter.is_object() && extensions != filter.end() && extensions->is_array())
            for (const Json& extension : *extensions)
                if (extension.is_string())
                    gtk_file_filter_add_pattern(gtk_filter,
                                                ("*." + extension.get<std::string>()).c_str());
        gtk_file_chooser_add_filter(chooser, gtk_filter);  // the chooser takes the reference
    }
}

// Destroying the parent also destroys the dialog, and with it the request, whose destructor then
// answers.
constexpr auto MODAL =
    static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT);

// One dialog's answer to the page, owned by the dialog's "response" handler: the user's choice
// when a response comes, else (the dialog destroyed with its window) the answer of a cancelled
// dialog. Exactly one answer goes out.
class DialogRequest {
public:
    DialogRequest(DialogDone done, Json cancelled)
        : m_done(std::move(done)), m_cancelled(std::move(cancelled)) {}
    // A copy would hold the same callback and answer a second time.
    DialogRequest(const DialogRequest&) = delete;
    DialogRequest& operator=(const DialogRequest&) = delete;
    // Does nothing when a response has already been answered.
    ~DialogRequest() { answer(std::move(m_cancelled)); }

    void answer(Json value) {
        if (!m_done)
            return;
        // The callback is taken out before it is called, so a second answer, even one made from
        // inside the callback, finds m_done empty.
        DialogDone done = std::exchange(m_done, nullptr);
        done(std::move(value));
    }

private:
    DialogDone m_done;
    Json m_cancelled;
};

// A cancelled chooser answers null. connect_owned deletes the request as the type it was created
// with, so the base needs no virtual destructor.
struct ChooserRequest : DialogRequest {
    ChooserRequest(DialogDone done, bool multiple)
        : DialogRequest(std::move(done), nullptr), multiple(multiple) {}
    bool multiple;
};

// Two files chosen with multiple set answer as an array of two paths; without it the answer is one
// path as a plain string. Any response other than accept answers null.
void on_chooser_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    auto* request = static_cast<ChooserRequest*>(data);
    Json answer = nullptr;
    if (response == GTK_RESPONSE_ACCEPT) {
        GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
        Json paths = Json::array();
        for (GSList* item = files; item; item = item->next)
            paths.push_back(static_cast<const char*>(item->data));
        // Both the list and the names in it are ours to free; the JSON array has its own copies.
        g_slist_free_full(files, g_free);
        if (request->multiple)
            answer = paths;
        else if (!paths.empty())
            answer = paths[0];
    }
    // Must come before the unref below, which deletes the request.
    request->answer(std::move(answer));
    // The last reference: the handler and its request go with the chooser.
    g_object_unref(dialog);
}

// The caller's reference to the chooser passes to the response handler, which gives it up. The
// handler is connected before the dialog is shown, so no response can be missed.
void show_chooser(GtkFileChooserNative* chooser, DialogDone done, bool multiple) {
    connect_owned(chooser, "response", G_CALLBACK(on_chooser_response),
                  std::make_unique<ChooserRequest>(std::move(done), multiple));
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

// A missing or unknown kind is shown as information.
GtkMessageType message_type(const Json& args) {
    std::string kind = string_member(args, "kind").value_or("info");
    if (kind == "warning")
        return GTK_MESSAGE_WARNING;
    if (kind == "error")
        return GTK_MESSAGE_ERROR;
    return GTK_MESSAGE_INFO;
}

// If the dialog goes without a response, a confirmation counts as refused (false), while a plain
// message answers null as it does after a click.
struct MessageRequest : DialogRequest {
    MessageRequest(DialogDone done, bool is_confirm)
        : DialogRequest(std::move(done), is_confirm ? Json(false) : Json(nullptr)),
          is_confirm(is_confirm) {}
    bool is_confirm;
};

void on_message_response(GtkDialog* dialog, gint response, gpointer data) {
    auto* request = static_cast<MessageRequest*>(data);
    // Only the OK button confirms: Cancel, Escape and closing the dialog all give false. The
    // answer goes out before the dialog is destroyed, because that deletes the request.
    request->answer(request->is_confirm ? Json(response == GTK_RESPONSE_OK) : Json(nullptr));
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

// Modal to the main window and destroyed with it; the page gets its answer either way.
void show_message(GtkWidget* dialog, DialogDone done, bool is_confirm) {
    connect_owned(dialog, "response", G_CALLBACK(on_message_response),
                  std::make_unique<MessageRequest>(std::move(done), is_confirm));
    gtk_widget_show(dialog);
}

// The first of the last save's folder and the writer's Documents folder (as the XDG user
// folders name it) that is a folder now, else home.
std::string save_folder(const std::string& last) {
    // Before the first save the remembered folder is empty, and the Documents folder may be null
    // when none is set; both are passed over, as is a folder deleted since.
    for (const char* folder : {last.c_str(), g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS)})
        if (folder && *folder && g_file_test(folder, G_FILE_TEST_IS_DIR))
            return folder;
    return g_get_home_dir();
}

}  // namespace

void NativeDialogs::open(const Json& options, DialogDone done) {
    bool directory = flag_member(options, "directory");
    bool multiple = flag_member(options, "multiple");
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
        string_member(options, "title").value_or(directory ? "Open Folder" : "Open").c_str(),
        m_parent, directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN,
        nullptr, nullptr);
    // The same flag goes to the request, so what the user can select matches the shape of the
    // answer.
    gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser), multiple);
    // The page names the filters in the interface language (the import's manuscript files).
    if (!directory)
        add_filters(GTK_FILE_CHOOSER(chooser), options);
    show_chooser(chooser, std::move(done), multiple);
}

void NativeDialogs::save(const Json& options, DialogDone done) {
    GtkFileChooserNative* chooser =
        gtk_file_chooser_native_new(string_member(options, "title").value_or("Save").c_str(),
                                    m_parent, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
    add_filters(GTK_FILE_CHOOSER(chooser), options);
    // The suggestion may be a full path or a bare name. "/home/me/book.pdf" opens in "/home/me"
    // with "book.pdf" filled in; "book.pdf" alone gives the same name in the folder picked by
    // save_folder(). A path ending in a slash suggests no name.
    std::filesystem::path suggested = string_member(options, "defaultPath").value_or("");
    std::string folder = suggested.is_absolute() && suggested.has_parent_path()
                             ? suggested.parent_path().string()
                             : save_folder(m_last_save_folder);
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), folder.c_str());
    if (!suggested.filename().empty())
        gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), suggested.filename().c_str());
    // This object lives as long as the window whose dialogs answer here.
    show_chooser(
        chooser,
        [this, done = std::move(done)](Result<Json> answer) {
            // Only a chosen path is remembered: "/home/me/book.pdf" stores "/home/me". A cancelled
            // save answers null and leaves the earlier folder in place.
            if (!answer.is_error() && answer.value().is_string())
                m_last_save_folder =
                    std::filesystem::path(answer.value().get<std::string>()).parent_path().string();
            done(std::move(answer));
        },
        false);
}

void NativeDialogs::message(const Json& args, DialogDone done) {
    // The text goes in as an argument of "%s", so a percent sign in the page's message is shown as
    // it is and not read as a format.
    GtkWidget* dialog =
        gtk_message_dialog_new(m_parent, MODAL, message_type(args), GTK_BUTTONS_NONE, "%s",
                               string_member(args, "message").value_or("").c_str());
    gtk_window_set_title(GTK_WINDOW(dialog),
                         string_member(args, "title").value_or("Quorvel").c_str());
    gtk_dialog_add_button(GTK_DIALOG(dialog),
                          string_member(args, "okButtonLabel").value_or("OK").c_str(),
                          GTK_RESPONSE_OK);
    show_message(dialog, std::move(done), false);
}

void NativeDialogs::confirm(const Json& args, DialogDone done) {
    // Without a "kind" the dialog shows the question icon; a kind that is given but unknown falls
    // back to information.
    GtkWidget* dialog = gtk_message_dialog_new(
        m_parent, MODAL, args.contains("kind") ? message_type(args) : GTK_MESSAGE_QUESTION,
        GTK_BUTTONS_NONE, "%s", string_member(args, "message").value_or("").c_str());
    gtk_window_set_title(GTK_WINDOW(dialog),
                         string_member(args, "title").value_or("Quorvel").c_str());
    gtk_dialog_add_button(GTK_DIALOG(dialog),
                          string_member(args, "cancelButtonLabel").value_or("Cancel").c_str(),
                          GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(dialog),
                          string_member(args, "okButtonLabel").value_or("OK").c_str(),
                          GTK_RESPONSE_OK);
    show_message(dialog, std::move(done), true);
}

}  // namespace quorvel::shell::desktop
