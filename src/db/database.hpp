// The process's one SQLite connection.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>

#include "util/guarded.hpp"
#include "util/result.hpp"

namespace quorvel::db {

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

class Database {
public:
    // Opens (creating when missing) with the connection settings every command relies on.
    static Result<Database> open(const std::filesystem::path& file);

    sqlite3* handle() const { return m_db.get(); }

private:
    explicit Database(std::unique_ptr<sqlite3, SqliteCloser> db) : m_db(std::move(db)) {}
    std::unique_ptr<sqlite3, SqliteCloser> m_db;
};

// Every use of the connection holds this lock, and only while it works on the database.
using DbState = Guarded<Database>;

}  // namespace quorvel::db
