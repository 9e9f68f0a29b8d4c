#pragma once

#include "db/database.hpp"
#include "util/result.hpp"

namespace quorvel::db {

// Write-ahead journal, enforced foreign keys, the five tables, the column migrations and the
// indexes.
Result<void> prepare_schema(Database& database);

}  // namespace quorvel::db
