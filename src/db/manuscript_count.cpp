/*
 * Counts the manuscripts with one aggregate query and passes on its error if it fails.
 */
#include "db/manuscript_count.hpp"

#include "db/statement.hpp"

namespace quorvel::db {

Result<int64_t> count_manuscripts(Database& database) {
    auto count = TRY(query_first(database, "SELECT COUNT(*) FROM manuscripts",
                                 [](const Statement& row) { return row.integer(0); }));
    // COUNT(*) without GROUP BY gives one row even for an empty table, so the fallback is only a
    // formality.
    return count.value_or(0);
}

}  // namespace quorvel::db
