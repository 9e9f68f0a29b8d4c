/*
 * Drives the message, confirm and save dialogs through real GTK widgets and checks the one JSON
 * answer each hands back. A test opens a parent window, starts a dialog with a callback from
 * `record()`, finds the dialog among GTK's toplevel windows and responds to it as a user would.
 * The answer arrives in `answers` while the main loop is being iterated, so the tests have to run
 * events before they look there. The save steps also share state on disk, in the test's home
 * folder, and in `dialogs` itself.
 */
#include "shell/desktop/native_dialogs.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace quorvel::shell::desktop {
namespace {

// Passing FALSE keeps an iteration from blocking, so this returns once nothing is ready. It does
// not wait for background work; `run_until` is for that.
void run_pending_events() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

// Runs the main loop until `done` holds, at most about five seconds: a file chooser reads its
// folder and checks a name to save under in the background.
void run_until(const std::function<bool()>& done) {
    // 500 rounds of 10 ms make the five seconds. `done` is tested before each round, so a
    // condition that already holds costs nothing. A timeout is not reported, so the caller has to
    // check the outcome itself.
    for (int i = 0; i < 500 && !done(); ++i) {
        run_pending_events();
        g_usleep(10'000);
    }
}

// A home of the test's own, set before GLib reads it once for the whole process.
const std::filesystem::path& test_home() {
    // The lambda runs on the first call only; later calls return the same folder.
    static const std::filesystem::path home = [] {
        // `mkdtemp` writes the final name over the XXXXXX, so it needs a writable buffer and not a
        // literal.
        std::string folder = (std::filesystem::temp_directory_path() / "dialogs-XXXXXX").string();
        std::filesystem::path made = ::mkdtemp(folder.data());
        // A later step writes `user-dirs.dirs` in here, and `std::ofstream` does not create
        // missing folders.
        std::filesystem::create_directories(made / "config");
        ::setenv("HOME", made.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (made / "config").c_str(), 1);
        return made;
    }();
    return home;
}

// Message, confirm and save dialogs on a main window of their own, in the test's display.
class NativeDialogsTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        // Has to come before GTK starts, which may already make GLib look up the home folder.
        test_home();
        // Unlike `gtk_init`, this returns false without a display instead of ending the process,
        // so the suite can report it as a failure.
        ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(test_home()); }

    // Members are destroyed after this body has run, so a dialog that answers because its window
    // goes away still finds `answers` alive.
    ~NativeDialogsTest() override { destroy_parent(); }

    void open_parent() {
        destroy_parent();
        m_parent = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_widget_show(m_parent);
        dialogs.set_parent(GTK_WINDOW(m_parent));
    }

    // The callback holds `this`, so it must not outlive the fixture. An error is stored as a
    // string with a prefix, so it shows up in the failed comparison instead of being lost.
    DialogDone record() {
        return [this](Result<Json> answer) {
            answers.push_back(answer.is_error() ? Json("error: " + answer.error())
                                                : answer.value());
        };
    }

    // Visibility is deliberately not tested: a dialog that was merely hidden would still be found,
    // so null means that it was destroyed. Freeing the list leaves the windows alone.
    static GtkDialog* shown_dialog() {
        GtkDialog* found = nullptr;
        GList* windows = gtk_window_list_toplevels();
        for (GList* item = windows; item; item = item->next)
            if (GTK_IS_MESSAGE_DIALOG(item->data))
                found = GTK_DIALOG(item->data);
        g_list_free(windows);
        return found;
    }

    // Here only a visible chooser counts, so one from an earlier step that is hidden but still
    // exists is not mistaken for the current one.
    static GtkFileChooser* shown_chooser() {
        GtkFileChooser* found = nullptr;
        GList* windows = gtk_window_list_toplevels();
        for (GList* item = windows; item; item = item->next)
            if (GTK_IS_FILE_CHOOSER_DIALOG(item->data) &&
                gtk_widget_get_visible(GTK_WIDGET(item->data)))
                found = GTK_FILE_CHOOSER(item->data);
        g_list_free(windows);
        return found;
    }

    // Can be called repeatedly: with no window left it only runs events. The cases that destroy
    // the window themselves rely on this, as the loop calls it again afterwards.
    void destroy_parent() {
        if (m_parent)
            gtk_widget_destroy(m_parent);
        m_parent = nullptr;
        run_pending_events();
    }

    NativeDialogs dialogs;
    std::vector<Json> answers;

private:
    GtkWidget* m_parent = nullptr;
};

// A message answers null however it ends, while a confirm dialog answers true for OK and false for
// every other ending in the table.
TEST_F(NativeDialogsTest, EachDialogAnswersThePageExactlyOnce) {
    struct Case {
        const char* what;
        bool confirm;
        std::function<void(NativeDialogsTest&, GtkDialog*)> act;
        Json answer;
    } cases[] = {
        {"message, OK", false, [](auto&, GtkDialog* d) { gtk_dialog_response(d, GTK_RESPONSE_OK); },
         nullptr},
        {"message, closed", false, [](auto&, GtkDialog* d) { gtk_window_close(GTK_WINDOW(d)); },
         nullptr},
        {"message, destroyed with its window", false,
         [](NativeDialogsTest& test, GtkDialog*) { test.destroy_parent(); }, nullptr},
        {"confirm, OK", true, [](auto&, GtkDialog* d) { gtk_dialog_response(d, GTK_RESPONSE_OK); },
         true},
        {"confirm, Cancel", true,
         [](auto&, GtkDialog* d) { gtk_dialog_response(d, GTK_RESPONSE_CANCEL); }, false},
        {"confirm, closed", true, [](auto&, GtkDialog* d) { gtk_window_close(GTK_WINDOW(d)); },
         false},
        {"confirm, destroyed with its window", true,
         [](NativeDialogsTest& test, GtkDialog*) { test.destroy_parent(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_parent();
        answers.clear();
        if (c.confirm)
            dialogs.confirm({{"message", "Delete the manuscript?"}}, record());
        else
            dialogs.message({{"message", "Saved."}}, record());
        GtkDialog* dialog = shown_dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(answers.empty()) << "answered before the user did anything";
        c.act(*this, dialog);
        // `gtk_window_close` only schedules the closing, so the dialog goes away once events run.
        run_pending_events();
        EXPECT_EQ(shown_dialog(), nullptr) << "the dialog is still there";
        // Destroying the window before counting catches a dialog that answers a second time when
        // its parent goes.
        destroy_parent();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], c.answer);
    }
}

// Where each save dialog opens, one after another: the folder of the file the last one saved,
// else the Documents folder the XDG user folders name, else home; the page's own folder first.
TEST_F(NativeDialogsTest, ASaveDialogOpensInTheLastFolderElseDocumentsElseHome) {
    namespace fs = std::filesystem;
    const fs::path home = test_home();
    const fs::path documents = home / "Schreiben";
    const fs::path elsewhere = home / "elsewhere" / "Reports";
    fs::create_directories(documents);
    fs::create_directories(elsewhere);
    // The steps build on one another, so their order matters. The second opens in Documents but
    // saves in `elsewhere`, which lets the third tell the folder last saved in from the folder
    // last opened.
    struct Step {
        const char* what;
        std::function<void()> before;
        const char* default_path;
        fs::path opens_in;
        const char* saved_name;  // saved there (in `saved_in`), or cancelled
        fs::path saved_in = {};
    } steps[] = {
        // First: GLib keeps a folder it once read when it finds none afterwards.
        {"home when no Documents folder is named", nullptr, "Harbour.pdf", home, nullptr},
        {"the Documents folder once it is named",
         [&] {
             std::ofstream(home / "config" / "user-dirs.dirs")
                 << "XDG_DOCUMENTS_DIR=\"$HOME/Schreiben\"\n";
         },
         "Harbour.pdf", documents, "Harbour.pdf", elsewhere},
        {"the folder of the last save", nullptr, "Harbour.pdf", elsewhere, nullptr},
        {"a cancelled dialog changes nothing", nullptr, "Harbour.pdf", elsewhere, nullptr},
        {"the page's own folder", nullptr, "/tmp/Harbour.pdf", "/tmp", nullptr},
        {"Documents once the last folder is gone", [&] { fs::remove_all(home / "elsewhere"); },
         "Harbour.pdf", documents, nullptr},
        {"home without a Documents folder", [&] { fs::remove_all(documents); }, "Harbour.pdf", home,
         nullptr},
    };
    open_parent();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.before) {
            step.before();
            // GLib caches the XDG user folders; without the reload it would not notice the newly
            // written `user-dirs.dirs`.
            g_reload_user_special_dirs_cache();
        }
        answers.clear();
        dialogs.save({{"defaultPath", step.default_path}}, record());
        run_pending_events();
        GtkFileChooser* chooser = shown_chooser();
        ASSERT_NE(chooser, nullptr);
        gchar* folder = gtk_file_chooser_get_current_folder(chooser);
        // The chooser may have no current folder and return null, which becomes an empty path and
        // fails the comparison. The string belongs to the caller, hence `g_free`.
        EXPECT_EQ(fs::path(folder ? folder : ""), step.opens_in);
        g_free(folder);
        if (step.saved_name) {
            gtk_file_chooser_set_current_folder(chooser, step.saved_in.c_str());
            gtk_file_chooser_set_current_name(chooser, step.saved_name);
            run_pending_events();
        }
        gtk_dialog_response(GTK_DIALOG(chooser),
                            step.saved_name ? GTK_RESPONSE_ACCEPT : GTK_RESPONSE_CANCEL);
        run_until([&] { return !answers.empty(); });
        ASSERT_EQ(answers.size(), 1u);
        // The second step, for example, must answer with the full path ending in
        // `elsewhere/Reports/Harbour.pdf`; a cancelled step answers null.
        EXPECT_EQ(answers[0], step.saved_name ? Json((step.saved_in / step.saved_name).string())
                                              : Json(nullptr));
    }
}

}  // namespace
}  // namespace quorvel::shell::desktop
