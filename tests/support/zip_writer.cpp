/*
 * Builds ZIP archives in memory, byte by byte, with a choice of compression method per member, and
 * wraps WordprocessingML text into small DOCX packages on top of that. make_zip compresses each
 * member, appends its local header and data to the output, and collects the matching directory
 * record in a second string that goes in after the last member. The word_* helpers produce XML
 * that make_docx can take as its document part. Failures of the compression libraries surface as
 * exceptions.
 */
#include "support/zip_writer.hpp"

#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace quorvel::testing {

namespace {

// ZIP fields are little-endian whatever the host's byte order: 0x5A21 is written as 21 5A.
void put16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

std::string deflate_raw(const std::string& data) {
    // Negative window bits ask zlib for a bare deflate stream with a 32 KB window. ZIP members
    // carry no zlib header or checksum, so a positive value would make the data unreadable to ZIP
    // readers.
    z_stream stream{};
    if (deflateInit2(&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // deflateBound gives the worst-case size, which lets a single Z_FINISH call reach the end of
    // the stream.
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        throw std::runtime_error("deflate");
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string bzip2(const std::string& data) {
    // bzip2 can grow its input, and its documented worst case is 1% plus 600 bytes: 1000 bytes get
    // a buffer of 1610. The call then overwrites size with the length really used.
    unsigned int size = static_cast<unsigned int>(data.size() + data.size() / 100 + 600);
    std::string out(size, '\0');
    if (BZ2_bzBuffToBuffCompress(out.data(), &size, const_cast<char*>(data.data()),
                                 static_cast<unsigned int>(data.size()), 9, 0, 0) != BZ_OK)
        throw std::runtime_error("bzip2");
    out.resize(size);
    return out;
}

std::string xz(const std::string& data) {
    std::string out(lzma_stream_buffer_bound(data.size()), '\0');
    size_t used = 0;
    if (lzma_easy_buffer_encode(
            6, LZMA_CHECK_CRC64, nullptr, reinterpret_cast<const uint8_t*>(data.data()),
            data.size(), reinterpret_cast<uint8_t*>(out.data()), &used, out.size()) != LZMA_OK)
        throw std::runtime_error("xz");
    out.resize(used);
    return out;
}

// ZIP's LZMA member: a 4-byte header (version, properties size), the 5 property bytes and a
// raw LZMA1 stream that ends with an end marker (flag bit 1).
std::string lzma_zip(const std::string& data) {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    // The LZMA_VLI_UNKNOWN entry ends the filter list, as liblzma takes no count.
    lzma_filter filters[] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    uint8_t properties[5];
    if (lzma_properties_encode(filters, properties) != LZMA_OK)
        throw std::runtime_error("lzma properties");
    std::string out(data.size() + data.size() / 2 + 1024, '\0');
    size_t used = 0;
    if (lzma_raw_buffer_encode(filters, nullptr, reinterpret_cast<const uint8_t*>(data.data()),
                               data.size(), reinterpret_cast<uint8_t*>(out.data()), &used,
                               out.size()) != LZMA_OK)
        throw std::runtime_error("lzma");
    out.resize(used);
    // These 9 bytes count as part of the member's compressed data: two version bytes, the length 5
    // as 05 00, then the properties a decoder needs before it can read the raw stream.
    std::string header;
    header += static_cast<char>(LZMA_VERSION_MAJOR);
    header += static_cast<char>(LZMA_VERSION_MINOR);
    put16(header, 5);
    header.append(reinterpret_cast<const char*>(properties), 5);
    return header + out;
}

std::string zstandard(const std::string& data) {
    std::string out(ZSTD_compressBound(data.size()), '\0');
    // The result is either a length or an error code in the same type, so it must pass
    // ZSTD_isError before it is used as a size.
    size_t size = ZSTD_compress(out.data(), out.size(), data.data(), data.size(), 3);
    if (ZSTD_isError(size))
        throw std::runtime_error("zstd");
    out.resize(size);
    return out;
}

std::string compress(const ZipMember& member) {
    switch (member.method) {
        case ZipMethod::Stored:
            return member.data;
        case ZipMethod::Deflate:
        case ZipMethod::Deflate64:
            return deflate_raw(member.data);
        case ZipMethod::Bzip2:
            return bzip2(member.data);
        case ZipMethod::Lzma:
            return lzma_zip(member.data);
        case ZipMethod::Zstandard:
            return zstandard(member.data);
        case ZipMethod::Xz:
            return xz(member.data);
    }
    throw std::runtime_error("unknown method");
}

}  // namespace

std::string make_zip(const std::vector<ZipMember>& members) {
    std::string out;
    std::string central;
    for (const auto& member : members) {
        std::string data = compress(member);
        // The checksum covers the uncompressed bytes, since a reader verifies it after unpacking.
        uint32_t crc =
            static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(member.data.data()),
                                        static_cast<uInt>(member.data.size())));
        // The enumerator's value goes into the headers as the ZIP method number, so the two must
        // agree.
        uint16_t method = static_cast<uint16_t>(member.method);
        uint16_t flags = member.method == ZipMethod::Lzma ? 0x0002 : 0;
        // The ZIP version needed to extract, times ten: 20 means 2.0 and 63 means 6.3.
        uint16_t version =
            member.method == ZipMethod::Stored || member.method == ZipMethod::Deflate ? 20 : 63;
        // Taken before the local header is appended, because the directory record must point at
        // that header's first byte.
        uint32_t offset = static_cast<uint32_t>(out.size());
        // The local header and the directory record share this run of fields in the same order, so
        // one writer keeps them from disagreeing. The compressed size comes before the
        // uncompressed one.
        auto common = [&](std::string& header) {
            put16(header, version);
            put16(header, flags);
            put16(header, method);
            put16(header, 0);       // time
            put16(header, 0x5A21);  // date
            put32(header, crc);
            put32(header, static_cast<uint32_t>(data.size()));
            put32(header, static_cast<uint32_t>(member.data.size()));
            put16(header, static_cast<uint32_t>(member.name.size()));
            put16(header, 0);  // extra
        };
        put32(out, 0x04034b50);
        common(out);
        out += member.name;
        out += data;
        put32(central, 0x02014b50);
        put16(central, 0x031E);  // made by: Unix, 3.0
        common(central);
        put16(central, 0);  // comment
        put16(central, 0);  // disk
        put16(central, 0);  // internal attributes
        // With Unix as the creating system, the upper 16 bits hold the file mode: a regular file
        // with permissions 644.
        put32(central, 0100644u << 16);
        put32(central, offset);
        central += member.name;
    }
    // Must be read before the directory is appended. One stored member "a" holding "hi" takes 30 +
    // 1 + 2 bytes, so the directory starts at 33, is 47 long, and the 22-byte end record brings
    // the archive to 102.
    uint32_t central_offset = static_cast<uint32_t>(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // The member count appears twice, for this disk and for the whole archive. Both are 16-bit
    // fields, so a list must stay below 65,536 members.
    put16(out, static_cast<uint32_t>(members.size()));
    put16(out, static_cast<uint32_t>(members.size()));
    put32(out, static_cast<uint32_t>(central.size()));
    put32(out, central_offset);
    put16(out, 0);
    return out;
}

std::string make_docx(const std::string& document_xml, ZipMethod method) {
    const std::string content_types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
    return make_zip({{"[Content_Types].xml", content_types, method},
                     {"word/styles.xml", "<w:styles/>", method},
                     {"word/document.xml", document_xml, method}});
}

// The body may use the prefixes w, mc, wps and v, which are declared here. It is inserted as it
// stands and must already be well-formed XML.
std::string word_document(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<w:document "
           "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
           "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
           "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
           "xmlns:v=\"urn:schemas-microsoft-com:vml\"><w:body>" +
           body + "<w:sectPr/></w:body></w:document>";
}

// Runs and style are inserted unescaped, so callers pass "&amp;" for an ampersand. An empty style
// leaves out the properties element, which otherwise has to come before the runs.
std::string word_paragraph(const std::vector<std::string>& runs, const std::string& style) {
    std::string out = "<w:p>";
    if (!style.empty())
        out += "<w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr>";
    // Without xml:space="preserve", Word may drop spaces at the edges of a run, joining words
    // split across runs.
    for (const auto& run : runs)
        out += "<w:r><w:t xml:space=\"preserve\">" + run + "</w:t></w:r>";
    return out + "</w:p>";
}

void write_file(const std::filesystem::path& path, const std::string& data) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << data;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string read_file(const std::filesystem::path& path) {
    // Binary mode keeps the bytes unchanged on platforms that translate line ends. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace quorvel::testing
