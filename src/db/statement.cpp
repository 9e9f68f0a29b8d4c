/*
 * Wraps SQLite's prepare, bind, step and column calls so that failures come back as `Error` texts.
 * A statement is prepared, bound, then stepped; the column readers are meaningful only after
 * `step` has returned true and before the next step. They look at the storage class before asking
 * for a value, because SQLite would otherwise convert it silently. Error texts are fetched right
 * after the failing call, since a later call on the connection can replace the message.
 */
#include "db/statement.hpp"

#include <cstring>

#include "text/utf8.hpp"

namespace quorvel::db {
namespace {

const char* storage_class_name(int type) {
    switch (type) {
        case SQLITE_NULL:
            return "Null";
        case SQLITE_INTEGER:
            return "Integer";
        case SQLITE_FLOAT:
            return "Real";
        case SQLITE_TEXT:
            return "Text";
        // Blob is the one storage class left.
        default:
            return "Blob";
    }
}

// Why `bytes` is not UTF-8, or none when it is. The first bad sequence is named by its length
// and offset; a sequence cut short by the end of the text is "incomplete".
std::optional<std::string> utf8_error(std::string_view bytes) {
    // The header has no increment: `i` moves by a whole sequence at the end of the body.
    for (std::size_t i = 0; i < bytes.size();) {
        auto [width, valid] = text::utf8_sequence_at(bytes, i);
        if (width == 0)
            return "invalid utf-8 sequence of 1 bytes from index " + std::to_string(i);
        if (valid < width) {
            // With E2 82 at index 5 of a 7-byte text, width is 3 and valid is 2; 5 + 2 reaches the
            // end, so it is incomplete. Were 41 to follow, it would be an invalid sequence of 2
            // bytes.
            if (i + valid >= bytes.size())
                return "incomplete utf-8 byte sequence from index " + std::to_string(i);
            return "invalid utf-8 sequence of " + std::to_string(valid) + " bytes from index " +
                   std::to_string(i);
        }
        i += width;
    }
    return std::nullopt;
}

}  // namespace

// Without a connection or a message, falls back to SQLite's general text for the code, such as
// "Error code 14: unable to open database file".
std::string sql_error_text(sqlite3* db, int code) {
    const char* message = db ? sqlite3_errmsg(db) : nullptr;
    if (message && *message)
        return message;
    return "Error code " + std::to_string(code) + ": " + sqlite3_errstr(code);
}

Result<void> execute_batch(Database& database, const char* sql) {
    int code = sqlite3_exec(database.handle(), sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return Error(sql_error_text(database.handle(), code));
    return {};
}

Result<Statement> Statement::prepare(Database& database, std::string_view sql) {
    sqlite3* db = database.handle();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    int code = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, &tail);
    // Takes ownership before the checks, so every return below finalizes the statement.
    std::unique_ptr<sqlite3_stmt, StatementFinalizer> statement(raw);
    if (code != SQLITE_OK)
        return Error(sql_error_text(db, code));
    // SQLite reports success with a null statement when the text is empty or only a comment.
    if (!statement)
        return Error("No statement in the SQL text");
    // Only white space and comments may follow the one statement.
    std::size_t rest = sql.size() - static_cast<std::size_t>(tail - sql.data());
    // For "SELECT 1; SELECT 2" the tail starts after the first semicolon and 9 bytes remain.
    // Preparing them gives a second statement, so the text is refused; a trailing comment gives
    // none and passes.
    if (rest > 0) {
        sqlite3_stmt* second = nullptr;
        code = sqlite3_prepare_v2(db, tail, static_cast<int>(rest), &second, nullptr);
        std::unique_ptr<sqlite3_stmt, StatementFinalizer> guard(second);
        if (code != SQLITE_OK || second)
            return Error("Multiple statements provided");
    }
    return Statement(db, std::move(statement));
}

// SQLite reads an unbound parameter as NULL without complaint, so a missing value has to be caught
// here. The count is the highest parameter number: ?1 used twice needs one value.
Result<void> Statement::check_parameter_count(int given) const {
    int needed = sqlite3_bind_parameter_count(handle());
    if (given != needed)
        return Error("Wrong number of parameters passed to query. Got " + std::to_string(given) +
                     ", needed " + std::to_string(needed));
    return {};
}

Result<void> Statement::check_bind(int code) const {
    if (code != SQLITE_OK)
        return Error(sql_error_text(m_db, code));
    return {};
}

Result<void> Statement::bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go away before the
    // statement runs.
    return check_bind(sqlite3_bind_text64(handle(), index, value.data(), value.size(),
                                          SQLITE_TRANSIENT, SQLITE_UTF8));
}

Result<void> Statement::bind(int index, const std::optional<std::string>& value) {
    // An absent value is bound as SQL NULL, not as an empty text.
    if (!value)
        return bind(index, nullptr);
    return bind(index, std::string_view(*value));
}

Result<void> Statement::bind(int index, int64_t value) {
    return check_bind(sqlite3_bind_int64(handle(), index, value));
}

Result<void> Statement::bind(int index, std::optional<int64_t> value) {
    if (!value)
        return bind(index, nullptr);
    return bind(index, *value);
}

Result<void> Statement::bind(int index, double value) {
    return check_bind(sqlite3_bind_double(handle(), index, value));
}

Result<void> Statement::bind(int index, std::nullptr_t) {
    return check_bind(sqlite3_bind_null(handle(), index));
}

Result<bool> Statement::step() {
    int code = sqlite3_step(handle());
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    return Error(sql_error_text(m_db, code));
}

// A statement's work is complete only at SQLITE_DONE, so rows are stepped over rather than
// stopping at the first.
Result<void> Statement::run() {
    while (TRY(step())) {
    }
    return {};
}

// Gives texts like "Invalid column type Null at index: 1, name: title", with the index counted
// from 0.
Error Statement::invalid_column_type(int column) const {
    const char* name = sqlite3_column_name(handle(), column);
    return Error(std::string("Invalid column type ") +
                 storage_class_name(sqlite3_column_type(handle(), column)) +
                 " at index: " + std::to_string(column) + ", name: " + (name ? name : ""));
}

Result<std::string> Statement::text(int column) const {
    if (sqlite3_column_type(handle(), column) != SQLITE_TEXT)
        return invalid_column_type(column);
    auto* data = reinterpret_cast<const char*>(sqlite3_column_text(handle(), column));
    // Copies the text, as SQLite's pointer lasts only until the next step. The explicit length
    // keeps any embedded zero bytes.
    std::string value(data ? data : "",
                      static_cast<std::size_t>(sqlite3_column_bytes(handle(), column)));
    if (auto problem = utf8_error(value))
        return Error("Conversion error from type Text at index: " + std::to_string(column) + ", " +
                     *problem);
    return value;
}

Result<std::optional<std::string>> Statement::optional_text(int column) const {
    // Only NULL counts as absent; a number stored here still fails in `text`.
    if (sqlite3_column_type(handle(), column) == SQLITE_NULL)
        return std::optional<std::string>();
    return std::optional<std::string>(TRY(text(column)));
}

Result<int64_t> Statement::integer(int column) const {
    if (sqlite3_column_type(handle(), column) != SQLITE_INTEGER)
        return invalid_column_type(column);
    return static_cast<int64_t>(sqlite3_column_int64(handle(), column));
}

Result<std::optional<int64_t>> Statement::optional_integer(int column) const {
    if (sqlite3_column_type(handle(), column) == SQLITE_NULL)
        return std::optional<int64_t>();
    return std::optional<int64_t>(TRY(integer(column)));
}

Result<double> Statement::real(int column) const {
    int type = sqlite3_column_type(handle(), column);
    // Integers beyond 2^53 in size may be rounded by this conversion.
    if (type == SQLITE_INTEGER)
        return static_cast<double>(sqlite3_column_int64(handle(), column));
    if (type == SQLITE_FLOAT)
        return sqlite3_column_double(handle(), column);
    return invalid_column_type(column);
}

// 0 is false and 2 is true; NULL, a real or a text fails through `integer`.
Result<bool> Statement::boolean(int column) const {
    return TRY(integer(column)) != 0;
}

bool Statement::lenient_boolean(int column) const {
    return sqlite3_column_type(handle(), column) == SQLITE_INTEGER &&
           sqlite3_column_int64(handle(), column) != 0;
}

}  // namespace quorvel::db
