/*
 * Checks an analysis answer against one table of thirteen members and turns the accepted result
 * into column texts. read_analysis_result picks read_object, which matches entries by name, or
 * read_array, which matches them by position; both hand values to take, which checks the type
 * before the table's store function fills the response. to_columns walks the same table and calls
 * stored_text for the way out, where write_compact produces the JSON. The table's order matters to
 * arrays and to the check for required members.
 */
#include "cloud/analysis_result.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "util/json_describe.hpp"

namespace quorvel::cloud {
namespace {

using Response = AnalysisBackendResponse;

// take checks the type for Assessment and Flag alone; a section keeps whatever JSON arrives.
// Whether a member may be missing is decided by its position against REQUIRED, not by this value,
// so the two have to agree.
enum class Kind {
    Section,          // required, any value
    Assessment,       // required, a string
    Flag,             // optional, true or false
    OptionalSection,  // optional, any value; null is absent
};

struct Member {
    std::string_view name;
    Kind kind;
    std::function<void(Response&, const Json&)> store;
    // Empty also means that stored_text holds no function and calling it would throw, so
    // to_columns tests this first.
    std::string_view column = {};  // where the row keeps it; none for the flag
    std::function<std::optional<std::string>(const Response&)> stored_text = {};
};

// A null counts as given here: the member is marked as seen and its column gets the text "null",
// whereas an optional section's null leaves the column without a value.
Member section(std::string_view name, Json Response::*field) {
    return {name, Kind::Section, [field](Response& r, const Json& v) { r.*field = v; }, name,
            [field](const Response& r) -> std::optional<std::string> {
                return compact_json_text(r.*field);
            }};
}

Member optional_section(std::string_view name, std::optional<Json> Response::*field) {
    return {name, Kind::OptionalSection,
            [field](Response& r, const Json& v) {
                if (v.is_null())
                    (r.*field).reset();
                else
                    r.*field = v;
            },
            name,
            [field](const Response& r) -> std::optional<std::string> {
                if (!(r.*field))
                    return std::nullopt;
                return compact_json_text(*(r.*field));
            }};
}

// The members in their positional order. The overall assessment is stored as plain text in the
// report column; each section is stored under its own name.
const std::array<Member, 13>& members() {
    // Built on the first call and shared afterwards. Names and columns are views of string
    // literals, so the result of to_columns may keep them.
    static const std::array<Member, 13> table = {{
        section("character_analyses", &Response::character_analyses),
        section("timeline_analysis", &Response::timeline_analysis),
        section("plot_thread_analysis", &Response::plot_thread_analysis),
        {"overall_assessment", Kind::Assessment,
         [](Response& r, const Json& v) { r.overall_assessment = v.get<std::string>(); },
         "full_report",
         [](const Response& r) -> std::optional<std::string> { return r.overall_assessment; }},
        {"deep_recommended", Kind::Flag,
         [](Response& r, const Json& v) { r.deep_recommended = v.get<bool>(); }},
        optional_section("continuity_errors", &Response::continuity_errors),
        optional_section("dialogue_analysis", &Response::dialogue_analysis),
        optional_section("show_tell_instances", &Response::show_tell_instances),
        optional_section("on_the_nose_dialogue", &Response::on_the_nose_dialogue),
        optional_section("pacing_map", &Response::pacing_map),
        optional_section("thematic_analysis", &Response::thematic_analysis),
        optional_section("dead_weight_scenes", &Response::dead_weight_scenes),
        optional_section("pov_breaks", &Response::pov_breaks),
    }};
    return table;
}

// Has to match the table: read_object looks for missing members only below this index, and
// read_array refuses shorter arrays. A required member placed fifth or later could be left out
// unnoticed.
constexpr std::size_t REQUIRED = 4;  // the first four members

// The checks come before store because its get calls would throw on another type. A null flag is
// refused, while a flag left out keeps its default of false.
Result<void> take(Response& response, const Member& member, const Json& value) {
    if (member.kind == Kind::Assessment && !value.is_string())
        return Error("invalid type: " + describe_json_value(value) + ", expected a string");
    if (member.kind == Kind::Flag && !value.is_boolean())
        return Error("invalid type: " + describe_json_value(value) + ", expected a boolean");
    member.store(response, value);
    return {};
}

// The sorting decides which of several problems is reported: with numbers for both
// deep_recommended and overall_assessment, "d" comes before "o" and the flag's error is returned.
// Names not in the table are passed over.
Result<Response> read_object(const Json& object) {
    // Members are examined in ascending name order, as they would be met in a sorted map.
    std::vector<std::pair<std::string, const Json*>> sorted;
    for (const auto& [key, value] : object.items())
        sorted.emplace_back(key, &value);
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    Response response;
    std::array<bool, 13> seen{};
    for (const auto& [key, value] : sorted) {
        for (std::size_t i = 0; i < members().size(); ++i) {
            if (members()[i].name == key) {
                TRY(take(response, members()[i], *value));
                seen[i] = true;
            }
        }
    }
    // Runs after the values were taken, so a wrong type wins over a missing member. Missing ones
    // are named in table order: an empty object reports character_analyses.
    for (std::size_t i = 0; i < REQUIRED; ++i) {
        if (!seen[i])
            return Error("missing field `" + std::string(members()[i].name) + "`");
    }
    return response;
}

// An array of 4 leaves the flag false and the optional sections absent; 3 is refused before any
// value is read. With 14, the first 13 are still taken, so a wrong type among them is reported
// before the excess length.
Result<Response> read_array(const Json& array) {
    std::size_t length = array.size();
    if (length < REQUIRED)
        return Error("invalid length " + std::to_string(length) +
                     ", expected struct AnalysisBackendResponse with 13 elements");
    Response response;
    for (std::size_t i = 0; i < std::min(length, members().size()); ++i)
        TRY(take(response, members()[i], array[i]));
    if (length > members().size())
        return Error("invalid length " + std::to_string(length) +
                     ", expected fewer elements in array");
    return response;
}

// A string with the escapes JSON requires and every other character as it is.
void write_string(std::string& out, const std::string& text) {
    out += json_text(Json(text));
}

// Compact, object keys in ascending byte order (std::string compares bytes as unsigned), numbers
// that are not 64-bit integers in their shortest form. Parsed values nest at most JSON_MAX_DEPTH
// deep, which bounds the recursion.
void write_compact(std::string& out, const Json& value) {
    switch (value.type()) {
        case Json::value_t::object: {
            // Pointers into `value` spare copying keys and nested values while they are sorted.
            std::vector<std::pair<const std::string*, const Json*>> members;
            members.reserve(value.size());
            for (auto it = value.begin(); it != value.end(); ++it)
                members.emplace_back(&it.key(), &*it);
            // {"b": 1, "a": [true, null]} comes out as {"a":[true,null],"b":1}; nested objects are
            // sorted by the recursive call.
            std::sort(members.begin(), members.end(),
                      [](const auto& a, const auto& b) { return *a.first < *b.first; });
            out.push_back('{');
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (i > 0)
                    out.push_back(',');
                write_string(out, *members[i].first);
                out.push_back(':');
                write_compact(out, *members[i].second);
            }
            out.push_back('}');
            break;
        }
        case Json::value_t::array: {
            out.push_back('[');
            bool first = true;
            for (const Json& element : value) {
                if (!first)
                    out.push_back(',');
                first = false;
                write_compact(out, element);
            }
            out.push_back(']');
            break;
        }
        case Json::value_t::string:
            write_string(out, value.get_ref<const std::string&>());
            break;
        case Json::value_t::number_float:
            out += json_number_text(value.get<double>());
            break;
        default:  // null, booleans, integers
            out += value.dump();
    }
}

}  // namespace

Result<AnalysisBackendResponse> read_analysis_result(const Json& result) {
    if (result.is_object())
        return read_object(result);
    if (result.is_array())
        return read_array(result);
    return Error("invalid type: " + describe_json_value(result) +
                 ", expected struct AnalysisBackendResponse");
}

std::string compact_json_text(const Json& value) {
    std::string out;
    write_compact(out, value);
    return out;
}

std::optional<std::string> AnalysisResultColumns::text(std::string_view column) const {
    for (const auto& [name, text] : texts) {
        if (name == column)
            return text;
    }
    return std::nullopt;
}

AnalysisResultColumns to_columns(const AnalysisBackendResponse& result) {
    AnalysisResultColumns columns;
    for (const Member& member : members()) {
        // Passes over the flag, which is copied below as a bool. The other twelve members each add
        // an entry, which for an absent optional section has no text.
        if (!member.column.empty())
            columns.texts.emplace_back(member.column, member.stored_text(result));
    }
    columns.deep_recommended = result.deep_recommended;
    return columns;
}

}  // namespace quorvel::cloud
