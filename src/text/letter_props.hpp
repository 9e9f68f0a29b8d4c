// Unicode letter properties of single code points, as the name scan needs them.
#pragma once

namespace quorvel::text {

bool is_uppercase(char32_t c);   // the Uppercase property
bool is_lowercase(char32_t c);   // the Lowercase property
bool is_alphabetic(char32_t c);  // the Alphabetic property

}  // namespace quorvel::text
