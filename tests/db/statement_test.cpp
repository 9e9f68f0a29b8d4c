#include <gtest/gtest.h>

#include <cmath>

#include "db/record_fields.hpp"
#include "db/record_json.hpp"
#include "db/statement.hpp"
#include "db/transaction.hpp"
#include "support/temp_dir.hpp"

namespace quorvel::db {
namespace {

using testing::TempDir;

template <typename T>
std::string show(const T& value) {
    return Json(value).dump();
}
template <typename T>
std::string show(const std::optional<T>& value) {
    return value ? show(*value) : "null";
}

class StatementTest : public ::testing::Test {
protected:
    StatementTest() : database(MUST(Database::open(dir.path() / "test.db"))) {
        MUST(execute_batch(database, "CREATE TABLE t (v); CREATE TABLE n (x INTEGER);"));
    }

    // The value a reader gives for one stored value, or its error text.
    template <typename Read>
    std::string read_stored(const char* literal, Read read) {
        Statement statement =
            MUST(Statement::prepare(database, std::string("SELECT ") + literal + " AS v"));
        EXPECT_TRUE(MUST(statement.step()));
        auto value = read(statement);
        if (value.is_error())
            return "error: " + value.error();
        return show(value.value());
    }

    TempDir dir;
    Database database;
};

TEST_F(StatementTest, ReadersAcceptOnlyTheirStorageClasses) {
    struct Case {
        const char* stored;
        std::string text, optional_text, optional_integer, integer, real, boolean;
    } cases[] = {
        {"NULL", "error: Invalid column type Null at index: 0, name: v", "null", "null",
         "error: Invalid column type Null at index: 0, name: v",
         "error: Invalid column type Null at index: 0, name: v",
         "error: Invalid column type Null at index: 0, name: v"},
        {"7", "error: Invalid column type Integer at index: 0, name: v",
         "error: Invalid column type Integer at index: 0, name: v", "7", "7", "7.0", "true"},
        {"0", "error: Invalid column type Integer at index: 0, name: v",
         "error: Invalid column type Integer at index: 0, name: v", "0", "0", "0.0", "false"},
        {"2.5", "error: Invalid column type Real at index: 0, name: v",
         "error: Invalid column type Real at index: 0, name: v",
         "error: Invalid column type Real at index: 0, name: v",
         "error: Invalid column type Real at index: 0, name: v", "2.5",
         "error: Invalid column type Real at index: 0, name: v"},
        {"'12'", "\"12\"", "\"12\"", "error: Invalid column type Text at index: 0, name: v",
         "error: Invalid column type Text at index: 0, name: v",
         "error: Invalid column type Text at index: 0, name: v",
         "error: Invalid column type Text at index: 0, name: v"},
        {"x'00'", "error: Invalid column type Blob at index: 0, name: v",
         "error: Invalid column type Blob at index: 0, name: v",
         "error: Invalid column type Blob at index: 0, name: v",
         "error: Invalid column type Blob at index: 0, name: v",
         "error: Invalid column type Blob at index: 0, name: v",
         "error: Invalid column type Blob at index: 0, name: v"},
        {"CAST(x'61ff62' AS TEXT)",
         "error: Conversion error from type Text at index: 0, "
         "invalid utf-8 sequence of 1 bytes from index 1",
         "error: Conversion error from type Text at index: 0, invalid utf-8 sequence of 1 bytes "
         "from index 1",
         "error: Invalid column type Text at index: 0, name: v",
         "error: Invalid column type Text at index: 0, name: v",
         "error: Invalid column type Text at index: 0, name: v",
         "error: Invalid column type Text at index: 0, name: v"},
        {"CAST(x'61e282' AS TEXT)",
         "error: Conversion error from type Text at index: 0, incomplete utf-8 byte sequence "
         "from index 1",
         "error: Conversion error from type Text at index: 0, incomplete utf-8 byte sequence "
         "from index 1",
         "error: Invalid column type Text at index: 0, name: v",
         "error: Invalid column type Text at index: 0, name: v",
         "error: Invalid column type Text at index: 0, name: v",
         "error: Invalid column type Text at index: 0, name: v"},
        {"CAST(x'eda080' AS TEXT)",  // an encoded surrogate
         "error: Conversion error from type Text at index: 0, invalid utf-8 sequence of 1 bytes "
         "from index 0",
         "error: Conversion error from type Text at index: 0, invalid utf-8 sequence of 1 bytes "
         "from index 0",
         "error: Invalid column type Text at index: 0, name: v",
         "error: Invalid column type Text at index: 0, name: v",
         "error: Invalid column type Text at index: 0, name: v",
         "error: Invalid column type Text at index: 0, name: v"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(read_stored(c.stored, [](Statement& s) { return s.text(0); }), c.text);
        EXPECT_EQ(read_stored(c.stored, [](Statement& s) { return s.optional_text(0); }),
                  c.optional_text);
        EXPECT_EQ(read_stored(c.stored, [](Statement& s) { return s.optional_integer(0); }),
                  c.optional_integer);
        EXPECT_EQ(read_stored(c.stored, [](Statement& s) { return s.integer(0); }), c.integer);
        EXPECT_EQ(read_stored(c.stored, [](Statement& s) { return s.real(0); }), c.real);
        EXPECT_EQ(read_stored(c.stored, [](Statement& s) { return s.boolean(0); }), c.boolean);
    }
}

TEST_F(StatementTest, LenientFlagIsTrueOnlyForANonZeroInteger) {
    for (auto [stored, expect] : {std::pair{"2", true},
                                  {"0", false},
                                  {"NULL", false},
                                  {"1.5", false},
                                  {"'1'", false},
                                  {"x'01'", false}}) {
        Statement statement = MUST(Statement::prepare(database, std::string("SELECT ") + stored));
        ASSERT_TRUE(MUST(statement.step()));
        EXPECT_EQ(statement.lenient_boolean(0), expect) << stored;
    }
}

TEST_F(StatementTest, ValidMultiByteTextReadsUnchanged) {
    EXPECT_EQ(read_stored("'Zoë 日本 🙂'", [](Statement& s) { return s.text(0); }),
              Json("Zoë 日本 🙂").dump());
}

TEST_F(StatementTest, BindsEveryKindOfValue) {
    Statement insert = MUST(Statement::prepare(
        database, "INSERT INTO t (v) VALUES (?1), (?2), (?3), (?4), (?5), (?6)"));
    MUST(insert.bind_all("text", std::optional<std::string>(), int64_t{-5},
                         std::optional<int64_t>(9), 0.25, std::string("owned")));
    MUST(insert.run());
    EXPECT_EQ(changed_rows(database), 6);
    Statement select = MUST(
        Statement::prepare(database, "SELECT typeof(v) || ':' || quote(v) FROM t ORDER BY rowid"));
    auto rows = MUST(read_all(select, [](const Statement& row) { return row.text(0); }));
    EXPECT_EQ(rows, (std::vector<std::string>{"text:'text'", "null:NULL", "integer:-5", "integer:9",
                                              "real:0.25", "text:'owned'"}));
}

TEST_F(StatementTest, MisuseAndSqliteFailuresHaveTheirTexts) {
    auto wrong_count = Statement::prepare(database, "SELECT ?1, ?2");
    ASSERT_FALSE(wrong_count.is_error());
    EXPECT_EQ(wrong_count.value().bind_all("a").error(),
              "Wrong number of parameters passed to query. Got 1, needed 2");

    EXPECT_EQ(Statement::prepare(database, "SELECT 1; SELECT 2").error(),
              "Multiple statements provided");
    EXPECT_FALSE(Statement::prepare(database, "SELECT 1; -- trailing comment\n").is_error());
    EXPECT_EQ(Statement::prepare(database, "SELECT nope FROM t").error(), "no such column: nope");

    MUST(execute_batch(database,
                       "PRAGMA foreign_keys=ON; CREATE TABLE p (id TEXT PRIMARY KEY);"
                       "CREATE TABLE c (p TEXT REFERENCES p(id));"));
    EXPECT_EQ(execute(database, "INSERT INTO c (p) VALUES (?1)", "missing").error(),
              "FOREIGN KEY constraint failed");
    EXPECT_EQ(sql_error_text(nullptr, SQLITE_CANTOPEN),
              "Error code 14: unable to open database file");
}

TEST_F(StatementTest, ReadFirstStopsAtTheFirstRowAndReadAllFailsOnAnyBadRow) {
    MUST(execute_batch(database, "INSERT INTO t (v) VALUES ('a'), (x'00'), ('c')"));
    Statement first = MUST(Statement::prepare(database, "SELECT v FROM t ORDER BY rowid"));
    auto value = MUST(read_first(first, [](const Statement& row) { return row.text(0); }));
    EXPECT_EQ(value, std::optional<std::string>("a"));

    Statement all = MUST(Statement::prepare(database, "SELECT v FROM t ORDER BY rowid"));
    EXPECT_EQ(read_all(all, [](const Statement& row) { return row.text(0); }).error(),
              "Invalid column type Blob at index: 0, name: v");

    Statement none = MUST(Statement::prepare(database, "SELECT v FROM t WHERE 0"));
    EXPECT_FALSE(MUST(read_first(none, [](const Statement& row) { return row.text(0); })));
}

TEST_F(StatementTest, TransactionRollsBackUnlessCommitted) {
    auto count = [&] {
        Statement s = MUST(Statement::prepare(database, "SELECT COUNT(*) FROM n"));
        MUST(s.step());
        return MUST(s.integer(0));
    };
    {
        Transaction transaction = MUST(Transaction::begin(database));
        MUST(execute(database, "INSERT INTO n (x) VALUES (1)"));
    }
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(sqlite3_get_autocommit(database.handle()));
    {
        Transaction transaction = MUST(Transaction::begin(database));
        MUST(execute(database, "INSERT INTO n (x) VALUES (1)"));
        MUST(transaction.commit());
    }
    EXPECT_EQ(count(), 1);
    // A nested begin fails with SQLite's text and leaves the outer transaction alone.
    {
        Transaction outer = MUST(Transaction::begin(database));
        EXPECT_EQ(Transaction::begin(database).error(),
                  "cannot start a transaction within a transaction");
        MUST(execute(database, "INSERT INTO n (x) VALUES (2)"));
        MUST(outer.commit());
    }
    EXPECT_EQ(count(), 2);
}

}  // namespace
}  // namespace quorvel::db
