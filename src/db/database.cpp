/*
 * Opens the connection and sets its result codes and five-second busy wait before handing it to
 * the Database that owns it.
 */
#include "db/database.hpp"

namespace quorvel::db {

Result<Database> Database::open(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    // NOMUTEX turns off SQLite's own locking of the connection, so threads must take turns through
    // DbState.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
#ifdef SQLITE_OPEN_EXRESCODE
    flags |= SQLITE_OPEN_EXRESCODE;
#endif
    int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    // SQLite can give a handle even when opening fails; owning it before the check closes it on
    // that path too, after its message is read.
    std::unique_ptr<sqlite3, SqliteCloser> db(raw);
    if (rc != SQLITE_OK)
        return Error(db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), 5000);
    return Database(std::move(db));
}

}  // namespace quorvel::db
