// Each record's field list, written once: the SELECT list, the INSERT, the row reader and the
// JSON form all come from one table of members per record.
//
// A field is its name (the JSON member, and the column an INSERT writes), what the SELECT list
// reads for it (the column itself unless an expression is given), and the record member it fills.
// The row reader takes column n for field n by the strict rule of the member's type; the one
// exception is a flag read leniently, which never fails.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "db/records.hpp"
#include "db/statement.hpp"
#include "util/json.hpp"
#include "util/json_writer.hpp"
#include "util/result.hpp"

namespace quorvel::db {

enum class FlagRead {
    Strict,   // an INTEGER only
    Lenient,  // an INTEGER other than 0 is true, anything else false
};

template <typename Record>
struct Field {
    using Member = std::variant<std::string Record::*, OptText Record::*, OptInt Record::*,
                                int64_t Record::*, double Record::*, bool Record::*>;

    std::string_view name;
    Member member;
    std::string_view select = {};  // empty: the column `name`
    FlagRead flag_read = FlagRead::Strict;

    std::string_view selected() const { return select.empty() ? name : select; }
};

// The table of each record, in field order (db/record_fields.cpp).
template <typename Record>
std::span<const Field<Record>> record_fields();

// "SELECT {each field's column or expression} FROM {from} ", ready for a WHERE clause.
template <typename Record>
std::string select_from(std::string_view from) {
    std::string sql = "SELECT ";
    bool first = true;
    for (const auto& field : record_fields<Record>()) {
        if (!first)
            sql += ", ";
        first = false;
        sql += field.selected();
    }
    return sql + " FROM " + std::string(from) + " ";
}

// Reads the current row of a statement selected by select_from<Record>; the first field that
// cannot be read fails the row with its display text.
template <typename Record>
Result<Record> read_record(const Statement& row) {
    Record record;
    int column = 0;
    for (const auto& field : record_fields<Record>()) {
        Result<void> read = std::visit(
            [&](auto member) -> Result<void> {
                auto& value = record.*member;
                using Value = std::remove_reference_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, std::string>)
                    value = TRY(row.text(column));
                else if constexpr (std::is_same_v<Value, OptText>)
                    value = TRY(row.optional_text(column));
                else if constexpr (std::is_same_v<Value, OptInt>)
                    value = TRY(row.optional_integer(column));
                else if constexpr (std::is_same_v<Value, int64_t>)
                    value = TRY(row.integer(column));
                else if constexpr (std::is_same_v<Value, double>)
                    value = TRY(row.real(column));
                else if constexpr (std::is_same_v<Value, bool>)
                    value = field.flag_read == FlagRead::Lenient ? row.lenient_boolean(column)
                                                                 : TRY(row.boolean(column));
                return {};
            },
            field.member);
        TRY(std::move(read));
        ++column;
    }
    return record;
}

// The optional text member filled by the field called `name`. Only tables of names that disagree
// with the record's can fail it.
template <typename Record>
Result<OptText Record::*> text_member(std::string_view name) {
    for (const auto& field : record_fields<Record>()) {
        if (field.name != name)
            continue;
        if (auto member = std::get_if<OptText Record::*>(&field.member))
            return *member;
    }
    return Error("no optional text field " + std::string(name));
}

enum class OnConflict {
    Fail,     // INSERT: a row with the same key fails the statement
    Replace,  // INSERT OR REPLACE: it takes the old row's place
};

// "INSERT INTO {table} ({each name}) VALUES (?1, ...)" with the record's values bound; a flag is
// stored as 1 or 0.
template <typename Record>
Result<void> insert_record(Database& database, std::string_view table, const Record& record,
                           OnConflict on_conflict = OnConflict::Fail) {
    std::string columns;
    std::string values;
    int index = 0;
    for (const auto& field : record_fields<Record>()) {
        if (index++ > 0) {
            columns += ", ";
            values += ", ";
        }
        columns += field.name;
        values += "?" + std::to_string(index);
    }
    Statement statement = TRY(Statement::prepare(
        database, std::string(on_conflict == OnConflict::Replace ? "INSERT OR REPLACE INTO "
                                                                 : "INSERT INTO ") +
                      std::string(table) + " (" + columns + ") VALUES (" + values + ")"));
    index = 0;
    for (const auto& field : record_fields<Record>()) {
        ++index;
        TRY(std::visit(
            [&](auto member) -> Result<void> {
                const auto& value = record.*member;
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, bool>)
                    return statement.bind(index, static_cast<int64_t>(value ? 1 : 0));
                else
                    return statement.bind(index, value);
            },
            field.member));
    }
    return statement.run();
}

// One object, members named and ordered as the fields, every member present, an absent value as
// null, a real that is not finite as null.
template <typename Record>
Json record_json(const Record& record) {
    Json json = Json::object();
    for (const auto& field : record_fields<Record>()) {
        json[std::string(field.name)] = std::visit(
            [&](auto member) -> Json {
                const auto& value = record.*member;
                using Value = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, OptText> || std::is_same_v<Value, OptInt>)
                    return value ? Json(*value) : Json(nullptr);
                else if constexpr (std::is_same_v<Value, double>)
                    // nlohmann writes a finite double in its shortest round-trip form and keeps
                    // ".0" on integral values; anything else has no JSON number.
                    return std::isfinite(value) ? Json(value) : Json(nullptr);
                else
                    return Json(value);
            },
            field.member);
    }
    return json;
}

// The object record_json builds, written straight to the text: the same members, order and
// bytes, without a tree in between.
template <typename Record>
void write_record(JsonWriter& out, const Record& record) {
    out.begin_object();
    for (const auto& field : record_fields<Record>()) {
        out.key(field.name);
        std::visit(
            [&](auto member) {
                const auto& value = record.*member;
                using Value = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, std::string>)
                    out.string(value);
                else if constexpr (std::is_same_v<Value, OptText>)
                    value ? out.string(*value) : out.null();
                else if constexpr (std::is_same_v<Value, OptInt>)
                    value ? out.integer(*value) : out.null();
                else if constexpr (std::is_same_v<Value, int64_t>)
                    out.integer(value);
                else if constexpr (std::is_same_v<Value, double>)
                    out.real(value);
                else
                    out.boolean(value);
            },
            field.member);
    }
    out.end_object();
}

// About the length of the text write_record gives: each member's name and punctuation, a text
// as long as it is, a number as long as it can be. Only escapes make the text longer.
template <typename Record>
std::size_t json_size_estimate(const Record& record) {
    constexpr std::size_t NUMBER = 24;  // the longest integer or shortest-form double
    std::size_t bytes = 2;              // the braces
    for (const auto& field : record_fields<Record>()) {
        bytes += field.name.size() + 6;  // the quotes, the colon, the comma, a text's quotes
        std::visit(
            [&](auto member) {
                const auto& value = record.*member;
                using Value = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, std::string>)
                    bytes += value.size();
                else if constexpr (std::is_same_v<Value, OptText>)
                    bytes += value ? value->size() : 4;
                else
                    bytes += NUMBER;
            },
            field.member);
    }
    return bytes;
}

}  // namespace quorvel::db
