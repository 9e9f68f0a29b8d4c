// Decoding bytes of a legacy code page (Windows code pages, Mac Roman) through ICU converters.
// A decoder keeps the state of a multi-byte character between bytes, so double-byte code pages
// written one byte at a time (as RTF does) still decode.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct UConverter;

namespace quorvel::text {

class CodePageDecoder {
public:
    // Windows code page `number` when ICU converts it, else Windows-1252.
    static CodePageDecoder windows(uint32_t number);
    static CodePageDecoder mac_roman();

    // Appends the UTF-8 form of what the byte completes (nothing while a multi-byte character
    // is still open). Bytes that map to nothing give U+FFFD.
    void decode(uint8_t byte, std::string& out);
    // Drops a half-read multi-byte character.
    void reset();

private:
    struct Close {
        void operator()(UConverter* converter) const;
    };
    explicit CodePageDecoder(std::unique_ptr<UConverter, Close> converter)
        : m_converter(std::move(converter)) {}
    static CodePageDecoder open_or_1252(const char* const* names);

    std::unique_ptr<UConverter, Close> m_converter;
};

}  // namespace quorvel::text
