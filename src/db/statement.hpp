// One prepared statement of the connection, and the strict reading of its result columns.
//
// Every failure comes back as its display text, so a command can hand it to the page unchanged:
// SQLite's own message for a failed prepare, bind or step; "Invalid column type {} at index: {},
// name: {}" for a stored value that the field being read does not accept; "Conversion error from
// type Text at index: {}, {}" for stored text that is not UTF-8. No reader converts between text
// and number or fills in a default: only an optional field turns NULL into "absent".
//
// Most callers need only the helpers at the end: execute(db, sql, values...) for a statement
// without rows, query_all / query_first(db, sql, map_row, values...) for rows, and a Transaction
// (db/transaction.hpp) around statements that must land together. Every use holds DbState's lock.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "db/database.hpp"
#include "util/result.hpp"

namespace quorvel::db {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// The display text of a failure with result code `code` on connection `db` (which may be null).
std::string sql_error_text(sqlite3* db, int code);

class Statement {
public:
    // Prepares exactly one statement; a text holding a second one is refused.
    static Result<Statement> prepare(Database& database, std::string_view sql);

    // Parameters are positional: ?1 is index 1.
    Result<void> bind(int index, std::string_view value);
    Result<void> bind(int index, const std::string& value) {
        return bind(index, std::string_view(value));
    }
    Result<void> bind(int index, const char* value) { return bind(index, std::string_view(value)); }
    Result<void> bind(int index, const std::optional<std::string>& value);
    Result<void> bind(int index, int64_t value);
    Result<void> bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
    Result<void> bind(int index, std::optional<int64_t> value);
    Result<void> bind(int index, double value);
    Result<void> bind(int index, std::nullptr_t);

    // Binds ?1..?N in order; the count must be the statement's parameter count.
    template <typename... Values>
    Result<void> bind_all(const Values&... values) {
        TRY(check_parameter_count(static_cast<int>(sizeof...(Values))));
        int index = 0;
        Result<void> outcome;
        [[maybe_unused]] auto bind_next = [&](const auto& value) {
            outcome = bind(++index, value);
            return !outcome.is_error();
        };
        static_cast<void>((bind_next(values) && ...));  // stops at the first failure
        return outcome;
    }

    // True when a row is ready, false once the statement has run to its end.
    Result<bool> step();
    // Steps to the end, ignoring any rows.
    Result<void> run();

    // Strict readers of the current row; `column` counts from 0.
    Result<std::string> text(int column) const;
    Result<std::optional<std::string>> optional_text(int column) const;
    Result<int64_t> integer(int column) const;
    Result<std::optional<int64_t>> optional_integer(int column) const;
    // An INTEGER is converted to real.
    Result<double> real(int column) const;
    // An INTEGER only: true unless 0.
    Result<bool> boolean(int column) const;
    // Never fails: an INTEGER other than 0 is true, any other stored value false.
    bool lenient_boolean(int column) const;

    sqlite3_stmt* handle() const { return m_statement.get(); }

private:
    Statement(sqlite3* db, std::unique_ptr<sqlite3_stmt, StatementFinalizer> statement)
        : m_db(db), m_statement(std::move(statement)) {}

    Result<void> check_parameter_count(int given) const;
    Result<void> check_bind(int code) const;
    Error invalid_column_type(int column) const;

    sqlite3* m_db;
    std::unique_ptr<sqlite3_stmt, StatementFinalizer> m_statement;
};

// Runs a text of several statements one after another, stopping at the first failure; a
// statement that yields rows is no failure.
Result<void> execute_batch(Database& database, const char* sql);

// How many rows the connection's last finished INSERT, UPDATE or DELETE changed.
inline int64_t changed_rows(Database& database) {
    return sqlite3_changes64(database.handle());
}

// Prepares, binds ?1..?N and runs one statement to its end.
template <typename... Values>
Result<void> execute(Database& database, std::string_view sql, const Values&... values) {
    Statement statement = TRY(Statement::prepare(database, sql));
    TRY(statement.bind_all(values...));
    return statement.run();
}

// The record type that a row reader gives.
template <typename Map>
using RowOf = typename std::invoke_result_t<Map, const Statement&>::ValueType;

// Every row of a prepared and bound statement through `map`; the first failing row fails it all.
template <typename Map>
Result<std::vector<RowOf<Map>>> read_all(Statement& statement, Map map) {
    std::vector<RowOf<Map>> rows;
    while (TRY(statement.step()))
        rows.push_back(TRY(map(statement)));
    return rows;
}

// The first row through `map`, or none; further rows are not read.
template <typename Map>
Result<std::optional<RowOf<Map>>> read_first(Statement& statement, Map map) {
    if (!TRY(statement.step()))
        return std::optional<RowOf<Map>>();
    return std::optional<RowOf<Map>>(TRY(map(statement)));
}

// Prepares, binds ?1..?N and reads every row through `map`.
template <typename Map, typename... Values>
Result<std::vector<RowOf<Map>>> query_all(Database& database, std::string_view sql, Map map,
                                          const Values&... values) {
    Statement statement = TRY(Statement::prepare(database, sql));
    TRY(statement.bind_all(values...));
    return read_all(statement, map);
}

// Prepares, binds ?1..?N and reads the first row through `map`, or none.
template <typename Map, typename... Values>
Result<std::optional<RowOf<Map>>> query_first(Database& database, std::string_view sql, Map map,
                                              const Values&... values) {
    Statement statement = TRY(Statement::prepare(database, sql));
    TRY(statement.bind_all(values...));
    return read_first(statement, map);
}

}  // namespace quorvel::db
