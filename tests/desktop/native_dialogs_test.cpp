#include "shell/desktop/native_dialogs.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace quorvel::shell::desktop {
namespace {

void run_pending_events() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

// Message and confirm dialogs on a main window of their own, in the test's display.
class NativeDialogsTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display"; }

    ~NativeDialogsTest() override { destroy_parent(); }

    void open_parent() {
        destroy_parent();
        m_parent = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_widget_show(m_parent);
        dialogs.set_parent(GTK_WINDOW(m_parent));
    }

    DialogDone record() {
        return [this](Result<Json> answer) {
            answers.push_back(answer.is_error() ? Json("error: " + answer.error())
                                                : answer.value());
        };
    }

    static GtkDialog* shown_dialog() {
        GtkDialog* found = nullptr;
        GList* windows = gtk_window_list_toplevels();
        for (GList* item = windows; item; item = item->next)
            if (GTK_IS_MESSAGE_DIALOG(item->data))
                found = GTK_DIALOG(item->data);
        g_list_free(windows);
        return found;
    }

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
        run_pending_events();
        EXPECT_EQ(shown_dialog(), nullptr) << "the dialog is still there";
        destroy_parent();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], c.answer);
    }
}

}  // namespace
}  // namespace quorvel::shell::desktop
