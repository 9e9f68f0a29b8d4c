// What the fuzz targets start from: the test suites' document builders and a small library,
// shared by the targets (which set the scene up) and make_fuzz_seeds (which writes the seeds).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/scrivener_project.hpp"

namespace quorvel::fuzz {

using NamedInput = std::pair<std::string, std::string>;  // file name, bytes

// word/document.xml bodies covering what the Word reader handles: runs, tabs, breaks, headings,
// page breaks, text boxes, alternate content, tracked changes, fields and ruby text.
std::vector<NamedInput> word_bodies();

// The project the project-file target reads its .scrivx against (documents included).
testing::ScrivenerProjectSpec fixture_project();

// RTF documents: plain text through the test builder, plus code pages, \u escapes, skipped
// destinations and Cocoa line breaks.
std::vector<NamedInput> rtf_documents();

// The rows of the dispatch target's library: manuscripts "m1" (the signed-in user "alice") and
// "m2" (another user's), scenes "s1" and "s2", characters "c1" (approved) and "c2" (awaiting
// review), one link and one stored analysis "a1".
extern const char* const LIBRARY_ROWS;
inline constexpr const char* SIGNED_IN_USER = "alice";

// Argument objects naming the library's rows under every key the commands read.
std::vector<NamedInput> dispatch_arguments();

// Poll and fallback answers holding results, from the fake service's sample to the edge shapes.
std::vector<NamedInput> analysis_answers();

}  // namespace quorvel::fuzz
