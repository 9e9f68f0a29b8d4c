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
};

std::function<void(Response&, const Json&)> section(Json Response::*field) {
    return [field](Response& r, const Json& v) { r.*field = v; };
}

std::function<void(Response&, const Json&)> optional_section(std::optional<Json> Response::*field) {
    return [field](Response& r, const Json& v) {
        if (v.is_null())
            (r.*field).reset();
        else
            r.*field = v;
    };
}

// The members in their positional order.
const std::array<Member, 13>& members() {
    static const std::array<Member, 13> table = {{
        {"character_analyses", Kind::Section, section(&Response::character_analyses)},
        {"timeline_analysis", Kind::Section, section(&Response::timeline_analysis)},
        {"plot_thread_analysis", Kind::Section, section(&Response::plot_thread_analysis)},
        {"overall_assessment", Kind::Assessment,
         [](Response& r, const Json& v) { r.overall_assessment = v.get<std::string>(); }},
        {"deep_recommended", Kind::Flag,
         [](Response& r, const Json& v) { r.deep_recommended = v.get<bool>(); }},
        {"continuity_errors", Kind::OptionalSection,
         optional_section(&Response::continuity_errors)},
        {"dialogue_analysis", Kind::OptionalSection,
         optional_section(&Response::dialogue_analysis)},
        {"show_tell_instances", Kind::OptionalSection,
         optional_section(&Response::show_tell_instances)},
        {"on_the_nose_dialogue", Kind::OptionalSection,
         optional_section(&Response::on_the_nose_dialogue)},
        {"pacing_map", Kind::OptionalSection, optional_section(&Response::pacing_map)},
        {"thematic_analysis", Kind::OptionalSection,
         optional_section(&Response::thematic_analysis)},
        {"dead_weight_scenes", Kind::OptionalSection,
         optional_section(&Response::dead_weight_scenes)},
        {"pov_breaks", Kind::OptionalSection, optional_section(&Response::pov_breaks)},
    }};
    return table;
}

constexpr std::size_t REQUIRED = 4;  // the first four members

Result<void> take(Response& response, const Member& member, const Json& value) {
    if (member.kind == Kind::Assessment && !value.is_string())
        return Error("invalid type: " + describe_json_value(value) + ", expected a string");
    if (member.kind == Kind::Flag && !value.is_boolean())
        return Error("invalid type: " + describe_json_value(value) + ", expected a boolean");
    member.store(response, value);
    return {};
}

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
    for (std::size_t i = 0; i < REQUIRED; ++i) {
        if (!seen[i])
            return Error("missing field `" + std::string(members()[i].name) + "`");
    }
    return response;
}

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
            std::vector<std::pair<const std::string*, const Json*>> members;
            members.reserve(value.size());
            for (auto it = value.begin(); it != value.end(); ++it)
                members.emplace_back(&it.key(), &*it);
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

std::optional<std::string> optional_text(const std::optional<Json>& section) {
    if (!section)
        return std::nullopt;
    return compact_json_text(*section);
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

AnalysisResultColumns to_columns(const AnalysisBackendResponse& result) {
    AnalysisResultColumns columns;
    columns.character_analyses = compact_json_text(result.character_analyses);
    columns.timeline_analysis = compact_json_text(result.timeline_analysis);
    columns.plot_thread_analysis = compact_json_text(result.plot_thread_analysis);
    columns.full_report = result.overall_assessment;
    columns.deep_recommended = result.deep_recommended;
    columns.continuity_errors = optional_text(result.continuity_errors);
    columns.dialogue_analysis = optional_text(result.dialogue_analysis);
    columns.show_tell_instances = optional_text(result.show_tell_instances);
    columns.on_the_nose_dialogue = optional_text(result.on_the_nose_dialogue);
    columns.pacing_map = optional_text(result.pacing_map);
    columns.thematic_analysis = optional_text(result.thematic_analysis);
    columns.dead_weight_scenes = optional_text(result.dead_weight_scenes);
    columns.pov_breaks = optional_text(result.pov_breaks);
    return columns;
}

}  // namespace quorvel::cloud
