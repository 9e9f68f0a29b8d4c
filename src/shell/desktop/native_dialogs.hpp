// The dialog plugin's port on the desktop: GTK file choosers and message dialogs, modal to the
// main window and answered asynchronously from their "response" signal. A save dialog opens in
// the folder of the last file saved, else the writer's Documents folder, else home: never in the
// program's working folder, which is wherever it was started from.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "shell/dialog_plugin.hpp"

namespace quorvel::shell::desktop {

class NativeDialogs final : public DialogPort {
public:
    void set_parent(GtkWindow* parent) { m_parent = parent; }

    void open(const Json& options, DialogDone done) override;
    void save(const Json& options, DialogDone done) override;
    void message(const Json& args, DialogDone done) override;
    void confirm(const Json& args, DialogDone done) override;

private:
    GtkWindow* m_parent = nullptr;
    // The folder of the path the last save dialog answered, where the next one opens.
    std::string m_last_save_folder;
};

}  // namespace quorvel::shell::desktop
