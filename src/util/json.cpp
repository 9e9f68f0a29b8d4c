/*
 * Parses JSON under limits on depth and number range, and turns JSON values and doubles back into
 * text. parse_json has nlohmann's parser send its events to a builder that checks them and passes
 * them on to the library's own tree builder. An event that returns false ends the parse, which the
 * caller sees as an empty optional.
 */
#include "util/json.hpp"

#include <charconv>
#include <cmath>

namespace quorvel {
namespace {

// Builds the value like nlohmann's own parser, but refuses nesting deeper than JSON_MAX_DEPTH and
// numbers beyond a double's range before anything deep or infinite is built.
class LimitedDomBuilder {
public:
    using Dom = nlohmann::detail::json_sax_dom_parser<Json>;

    LimitedDomBuilder(Json& root, const JsonKeyObserver& on_key)
        : m_dom(root, /*allow_exceptions=*/false), m_on_key(on_key) {}

    bool null() { return m_dom.null(); }
    bool boolean(bool value) { return m_dom.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return m_dom.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return m_dom.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return std::isfinite(value) && m_dom.number_float(value, text);
    }
    bool string(Json::string_t& value) { return m_dom.string(value); }
    bool binary(Json::binary_t& value) { return m_dom.binary(value); }

    // The depth is raised before the test, so the outermost container is level 1, level
    // JSON_MAX_DEPTH still passes, and the next one is refused before the tree grows.
    bool start_object(std::size_t elements) {
        return ++m_depth <= JSON_MAX_DEPTH && m_dom.start_object(elements);
    }
    // The observer sees repeated keys too, which the finished object folds into one. Keys of an
    // outermost object are reported with depth 1.
    bool key(Json::string_t& value) {
        if (m_on_key)
            m_on_key(m_depth, value);
        return m_dom.key(value);
    }
    bool end_object() {
        --m_depth;
        return m_dom.end_object();
    }
    bool start_array(std::size_t elements) {
        return ++m_depth <= JSON_MAX_DEPTH && m_dom.start_array(elements);
    }
    bool end_array() {
        --m_depth;
        return m_dom.end_array();
    }

    template <typename Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
        return m_dom.parse_error(position, token, error);
    }

    bool is_errored() const { return m_dom.is_errored(); }

private:
    Dom m_dom;
    const JsonKeyObserver& m_on_key;
    std::size_t m_depth = 0;
};

}  // namespace

std::optional<Json> parse_json(std::string_view text, const JsonKeyObserver& on_key) {
    Json value;
    LimitedDomBuilder builder(value, on_key);
    // Text left over after the value also fails the parse. On failure `value` may be half built,
    // so it is not handed out.
    if (!Json::sax_parse(text, &builder) || builder.is_errored())
        return std::nullopt;
    return value;
}

std::string json_text(const Json& value) {
    // One line without indentation, non-ASCII characters left as UTF-8. Invalid UTF-8 becomes the
    // replacement character, where the default handler would throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Writes both the plain and the exponent form from the same digits and returns the shorter: 1500
// stays "1500" against "1.5e3", while 1000 becomes "1e3".
std::string json_number_text(double value) {
    if (!std::isfinite(value))
        return "null";
    // The shortest digits that read back to `value`, as d.ddde±x.
    char buffer[64];
    // The longest such text of a double takes 24 characters, so the buffer cannot run out.
    auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));
    std::size_t e = scientific.find('e');
    std::string_view mantissa = scientific.substr(0, e);
    std::string_view exponent_text = scientific.substr(e + 1);
    if (exponent_text.starts_with('+'))
        exponent_text.remove_prefix(1);  // from_chars takes a minus sign only
    int exponent = 0;
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);

    std::string sign;
    if (mantissa.starts_with('-')) {
        sign = "-";
        mantissa.remove_prefix(1);
    }
    std::string digits;
    for (char c : mantissa) {
        if (c != '.')
            digits.push_back(c);
    }
    auto count = static_cast<int>(digits.size());

    std::string exponent_form = sign + digits.substr(0, 1);
    if (count > 1)
        exponent_form += "." + digits.substr(1);
    exponent_form += "e" + std::to_string(exponent);

    // Digits before the decimal point.
    int point = exponent + 1;
    std::string plain = sign;
    // The point falls before, after or inside the digits. 0.00125 has digits 125 and point -2,
    // giving "0.00125"; 1500 has digits 15 and point 4, so two zeros follow; 123.45 has point 3
    // and is split there.
    if (point <= 0) {
        plain += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (point >= count) {
        plain += digits + std::string(static_cast<std::size_t>(point - count), '0');
    } else {
        plain += digits.substr(0, static_cast<std::size_t>(point)) + "." +
                 digits.substr(static_cast<std::size_t>(point));
    }
    // A tie goes to the plain form: 100 stays "100" although "1e2" is as short.
    return plain.size() <= exponent_form.size() ? plain : exponent_form;
}

}  // namespace quorvel
