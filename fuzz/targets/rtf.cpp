/*
 * Feeds raw bytes to the RTF converter, whose output must be UTF-8 even for malformed markup.
 */
#include "fuzz_target.hpp"
#include "parser/rtf/rtf_to_text.hpp"
#include "text/utf8.hpp"

namespace quorvel::fuzz {

void rtf(std::string_view input) {
    if (!text::is_valid_utf8(parser::rtf_to_text(input)))
        fail("RTF text is not valid UTF-8");
}

}  // namespace quorvel::fuzz
