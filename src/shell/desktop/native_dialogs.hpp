// The dialog plugin's port on the desktop: GTK file choosers and message dialogs, modal to the
// main window and answered asynchronously from their "response" signal.
#pragma once

#include <gtk/gtk.h>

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
};

}  // namespace quorvel::shell::desktop
