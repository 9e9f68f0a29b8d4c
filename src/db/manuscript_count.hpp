#pragma once

#include <cstdint>

#include "db/database.hpp"
#include "util/result.hpp"

namespace quorvel::db {

// Every row of `manuscripts`, whoever owns it. The caller holds the DbState lock.
Result<int64_t> count_manuscripts(Database& database);

}  // namespace quorvel::db
