// Raw access to a test's library database: run SQL, read rows as texts, and take a snapshot of
// every table to show that a command changed nothing.
#pragma once

#include <string>
#include <vector>

#include "db/database.hpp"
#include "db/statement.hpp"

namespace quorvel::testing {

inline void run_sql(db::DbState& state, const std::string& batch) {
    auto db = MUST(state.lock());
    MUST(db::execute_batch(*db, batch.c_str()));
}

// The first column of every row, which the query must give as text (use quote() or ||).
inline std::vector<std::string> text_rows(db::Database& database, const std::string& sql) {
    db::Statement statement = MUST(db::Statement::prepare(database, sql));
    return MUST(db::read_all(statement, [](const db::Statement& row) { return row.text(0); }));
}

inline std::vector<std::string> text_rows(db::DbState& state, const std::string& sql) {
    auto db = MUST(state.lock());
    return text_rows(*db, sql);
}

// The schema text and every row of the five tables, in a stable order.
inline std::vector<std::string> library_snapshot(db::Database& database) {
    auto all = text_rows(
        database, "SELECT type || name || ':' || quote(sql) FROM sqlite_master ORDER BY name");
    for (const char* table :
         {"manuscripts", "scenes", "characters", "scene_characters", "analysis_cache"}) {
        for (auto& row :
             text_rows(database, std::string("SELECT quote(json_array(*)) FROM (SELECT * FROM ") +
                                     table + ") ORDER BY 1"))
            all.push_back(table + (":" + row));
    }
    return all;
}

inline std::vector<std::string> library_snapshot(db::DbState& state) {
    auto db = MUST(state.lock());
    return library_snapshot(*db);
}

}  // namespace quorvel::testing
