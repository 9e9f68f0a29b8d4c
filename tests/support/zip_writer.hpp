#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvel::testing {

// ZIP compression method numbers, as written in the headers.
enum class ZipMethod : uint16_t {
    Stored = 0,
    Deflate = 8,
    Deflate64 = 9,  // written with Deflate data: no encoder exists here, readers must refuse it
    Bzip2 = 12,
    Lzma = 14,
    Zstandard = 93,
    Xz = 95,
};

struct ZipMember {
    std::string name;
    std::string data;
    ZipMethod method = ZipMethod::Deflate;
};

// A whole ZIP archive holding the members in order.
std::string make_zip(const std::vector<ZipMember>& members);

// A Word document whose word/document.xml is `document_xml`, beside the usual package parts.
std::string make_docx(const std::string& document_xml, ZipMethod method = ZipMethod::Deflate);

// `body` wrapped in a w:document/w:body with the usual namespace declarations.
std::string word_document(const std::string& body);

// A paragraph with one run per text ("<w:p><w:r><w:t xml:space="preserve">...").
std::string word_paragraph(const std::vector<std::string>& runs, const std::string& style = "");

void write_file(const std::filesystem::path& path, const std::string& data);
// The whole file's bytes; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

}  // namespace quorvel::testing
