// The start-up failure a desktop user sees: a program started from a menu has no visible standard
// error, so the reason and the data folder are shown in a plain dialog before the program ends.
#pragma once

#include <string>

namespace quorvel::shell::desktop {

// Blocks until the dialog is closed. `folder` may be empty when it could not be resolved.
void show_startup_failure(const std::string& reason, const std::string& folder);

}  // namespace quorvel::shell::desktop
