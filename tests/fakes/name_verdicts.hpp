// The fake cloud's name verification: a name is confirmed only where a context snippet shows it
// speaking or acting; the service says nothing about the others, which stay for the writer.
#pragma once

#include "util/json.hpp"

namespace quorvel::testing {

// The answer to a verification request ({"language", "candidates": [{"name", "context"}]}):
// {"results": {name: true, ...}} with only the names the snippets support.
Json name_verdicts(const Json& request);

// Whether one snippet shows `name` speaking ("Anna said", "said Anna.") or acting (the name
// followed by a verb form of the language: "Anna opened", "Anna went", "Ana abrió").
bool snippet_shows_character(std::string_view snippet, std::string_view name,
                             std::string_view language);

}  // namespace quorvel::testing
