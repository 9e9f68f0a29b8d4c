// Finding "word/document.xml" in a Word document's ZIP container and streaming it out.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "util/result.hpp"

namespace quorvel::parser {

inline constexpr const char* PROTECTED_OR_OLD_WORD_TEXT =
    "This Word document is password-protected or in the old .doc format; save it as a .docx "
    "without a password and import it again";

// Calls `sink` with the member's bytes in order, at most MAX_SOURCE_BYTES in all. Members may be
// Stored, Deflate, bzip2, LZMA, XZ or Zstandard; Deflate64 and encrypted members fail with the
// ZIP reader's error.
Result<void> read_document_xml(const std::string& path,
                               const std::function<Result<void>(std::string_view)>& sink);

}  // namespace quorvel::parser
