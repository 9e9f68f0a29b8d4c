// The dialog plugin: native open, save, message and confirm dialogs through a host port.
//
// Only a path the save dialog returns becomes writable and removable for the file-system plugin;
// the open dialog's picks are read by the import in the back end and never enter that scope, so
// the page cannot overwrite or delete a writer's source file.
#pragma once

#include <functional>
#include <string>

#include "acl/fs_scope.hpp"
#include "util/json_fwd.hpp"
#include "util/result.hpp"

namespace quorvel::shell {

using DialogDone = std::function<void(Result<Json>)>;

// Implemented by each host; every request is answered exactly once, on the host's main thread.
class DialogPort {
public:
    virtual ~DialogPort() = default;
    // null when cancelled, else a path or (with "multiple") a list of paths.
    virtual void open(const Json& options, DialogDone done) = 0;
    // null when cancelled, else the chosen path.
    virtual void save(const Json& options, DialogDone done) = 0;
    // {message, title, kind}: answers null once dismissed.
    virtual void message(const Json& args, DialogDone done) = 0;
    // {message, title, kind, okButtonLabel, cancelButtonLabel}: answers true or false.
    virtual void confirm(const Json& args, DialogDone done) = 0;
};

namespace dialog {

void open(DialogPort& port, const Json& args, DialogDone done);
void save(DialogPort& port, acl::FsScope& fs_scope, const Json& args, DialogDone done);
void message(DialogPort& port, const Json& args, DialogDone done);
void confirm(DialogPort& port, const Json& args, DialogDone done);
void ask(DialogPort& port, const Json& args, DialogDone done);

// A ".scrivx" file picked inside a folder whose name ends in ".scriv" stands for that folder, so a
// Scrivener project can be chosen in a file dialog.
std::string scrivener_project_for(const std::string& picked);

}  // namespace dialog
}  // namespace quorvel::shell
