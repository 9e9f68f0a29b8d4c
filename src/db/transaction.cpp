/*
 * Runs BEGIN, COMMIT and ROLLBACK on one connection, with a non-null database pointer marking who
 * still owes the rollback.
 */
#include "db/transaction.hpp"

#include <utility>

#include "db/statement.hpp"

namespace quorvel::db {

Result<Transaction> Transaction::begin(Database& database) {
    TRY(execute(database, "BEGIN DEFERRED"));
    return Transaction(database);
}

Transaction::Transaction(Transaction&& other) noexcept
    : m_database(std::exchange(other.m_database, nullptr)) {}

Transaction::~Transaction() {
    if (!m_database)
        return;
    sqlite3* db = m_database->handle();
    // SQLite may already have rolled back by itself after some errors; autocommit is then on
    // again.
    if (!sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

Result<void> Transaction::commit() {
    TRY(execute(*m_database, "COMMIT"));
    // Reached only once COMMIT succeeded, so the destructor does nothing.
    m_database = nullptr;
    return {};
}

}  // namespace quorvel::db
