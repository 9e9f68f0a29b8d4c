#include "util/json_writer.hpp"

#include <algorithm>
#include <charconv>

namespace quorvel {

JsonWriter::JsonWriter()
    : m_serializer(nlohmann::detail::output_adapter<char, std::string>(m_text), ' ',
                   Json::error_handler_t::replace) {}

void JsonWriter::before_value() {
    if (m_comma)
        m_text.push_back(',');
    m_comma = true;
}

void JsonWriter::write_scalar(const Json& value) {
    // As json_text: compact, UTF-8 kept as it is.
    m_serializer.dump(value, /*pretty_print=*/false, /*ensure_ascii=*/false, 0);
}

void JsonWriter::open(char bracket) {
    before_value();
    m_text.push_back(bracket);
    m_comma = false;
}

void JsonWriter::close(char bracket) {
    m_text.push_back(bracket);
    m_comma = true;
}

void JsonWriter::key(std::string_view name) {
    string(name);
    m_text.push_back(':');
    m_comma = false;
}

void JsonWriter::string(std::string_view text) {
    before_value();
    // Printable ASCII without quote or backslash is written as it is by the serializer too; the
    // rest (escapes, UTF-8 to check) goes through it.
    bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
    });
    if (plain) {
        m_text.push_back('"');
        m_text.append(text);
        m_text.push_back('"');
        return;
    }
    m_string.get_ref<Json::string_t&>().assign(text);
    write_scalar(m_string);
}

void JsonWriter::integer(int64_t value) {
    before_value();
    // Plain decimal digits with a leading minus, as the serializer writes them.
    char digits[24];
    auto written = std::to_chars(digits, digits + sizeof digits, value);
    m_text.append(digits, written.ptr);
}

void JsonWriter::real(double value) {
    before_value();
    m_number = value;
    write_scalar(m_number);
}

void JsonWriter::boolean(bool value) {
    before_value();
    m_text += value ? "true" : "false";
}

void JsonWriter::null() {
    before_value();
    m_text += "null";
}

}  // namespace quorvel
