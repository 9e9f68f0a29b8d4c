// The two percent-decodings the program meets. They differ on purpose, so both live here:
// - percent_decode: a URI component (the HTTP transport's command names and path header) must be
//   well formed, and its bytes come out as they are: a path need not be UTF-8.
// - form_decode: a query value from a browser redirect or a form body is read the way browsers
//   write it, "+" for a blank, and a stray "%" is kept rather than refused; the value is text.
#pragma once

#include <string>
#include <string_view>

#include "util/result.hpp"

namespace quorvel::text {

// "%hh" is a byte; a "%" without two hex digits after it fails with "invalid percent-encoding".
Result<std::string> percent_decode(std::string_view text);

// "+" is a blank, "%hh" a byte, a stray "%" stays; invalid UTF-8 becomes U+FFFD.
std::string form_decode(std::string_view text);

}  // namespace quorvel::text
