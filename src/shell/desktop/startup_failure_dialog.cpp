/*
 * Builds a modal GTK error box from the failure reason, the data folder if known and fixed advice,
 * then runs it and destroys it; GTK must already be initialised.
 */
#include "shell/desktop/startup_failure_dialog.hpp"

#include <gtk/gtk.h>

namespace quorvel::shell::desktop {

void show_startup_failure(const std::string& reason, const std::string& folder) {
    GtkWidget* dialog =
        gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_CLOSE,
                               "%s", "Quorvel cannot open its library");
    std::string details = reason;
    if (!folder.empty())
        details += "\n\nData folder: " + folder;
    details +=
        "\n\nCheck that the folder exists, that you can write to it and that the disk "
        "has room, then start Quorvel again.";
    // Passed as an argument to "%s", so a percent sign in a folder name is shown, not read as a
    // format directive.
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", details.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), "Quorvel");
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}

}  // namespace quorvel::shell::desktop
