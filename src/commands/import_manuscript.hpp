// Importing a Word document or a Scrivener project into the library.
#pragma once

#include <string>

#include "commands/context.hpp"
#include "db/records.hpp"
#include "util/result.hpp"

namespace quorvel::commands {

// Reads the source, keeps a copy of it in the data folder, finds its characters and stores it
// all in one transaction. A failure leaves neither rows nor a copy behind.
Result<db::Manuscript> import_manuscript(Context& context, const std::string& file_path);

}  // namespace quorvel::commands
