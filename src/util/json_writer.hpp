// JSON text written as it goes, for replies too large to build as a value first.
//
// The bytes are those json_text gives for the same value built as a tree: each key and scalar
// passes through nlohmann's own serializer (the same escapes, the same U+FFFD for bytes that are
// not UTF-8, the same integer and shortest-double forms), and only the brackets, commas and colons
// are written here. The caller nests begin/end pairs properly; a value follows each key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/json.hpp"

namespace quorvel {

class JsonWriter {
public:
    JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void begin_array() { open('['); }
    void end_array() { close(']'); }
    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void key(std::string_view name);

    void string(std::string_view text);
    void integer(int64_t value);
    void real(double value);  // not finite: null, as the tree writes it
    void boolean(bool value);
    void null();

    // Room for `bytes` of text in all, so a long list is not moved as its text grows.
    void reserve(std::size_t bytes) { m_text.reserve(bytes); }
    std::size_t size() const { return m_text.size(); }

    // The text written so far; the writer is spent.
    std::string release() { return std::move(m_text); }

private:
    void before_value();
    void open(char bracket);
    void close(char bracket);
    void write_scalar(const Json& value);

    std::string m_text;
    nlohmann::detail::serializer<Json> m_serializer;
    // Scalars are handed to the serializer in these two reused values, so writing a text costs
    // one copy into a buffer that stops growing, not an allocation per value.
    Json m_string = Json::string_t();
    Json m_number;
    bool m_comma = false;  // a value or member came before in the open array or object
};

}  // namespace quorvel
