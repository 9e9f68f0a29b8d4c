// A deferred transaction that is rolled back unless it was committed.
//
// A command begins one, runs its statements and commits; any early return (a failed statement,
// a TRY) destroys the guard, which rolls back while the connection is still inside a transaction.
// A failed rollback is ignored: there is nothing left to undo.
#pragma once

#include "db/database.hpp"
#include "util/result.hpp"

namespace quorvel::db {

class [[nodiscard]] Transaction {
public:
    // "BEGIN DEFERRED".
    static Result<Transaction> begin(Database& database);

    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    // "COMMIT"; on failure the guard still rolls back when it goes.
    Result<void> commit();

private:
    explicit Transaction(Database& database) : m_database(&database) {}

    Database* m_database;  // null once committed or moved from
};

}  // namespace quorvel::db
