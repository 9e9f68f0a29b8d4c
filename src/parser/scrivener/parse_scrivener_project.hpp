// Reading a Scrivener project folder (.scriv) into a ParsedManuscript.
//
// The project file's binder gives the structure: the draft folder's descendants in binder order
// (folders are chapters, texts are scenes) and a characters folder whose documents declare the
// cast. Documents are RTF, converted with rtf_to_text. A missing document drops its scene (its
// number stays taken) or leaves its character with a name only; an unreadable one fails the
// whole read. Two layouts exist: Files/Data/<UUID>/content.rtf (with synopsis.txt beside it) and
// Files/Docs/<ID>.rtf (with the synopsis in the binder).
#pragma once

#include <string>

#include "parser/parsed_manuscript.hpp"
#include "util/result.hpp"

namespace quorvel::parser {

Result<ParsedManuscript> parse_scrivener_project(const std::string& path);

}  // namespace quorvel::parser
