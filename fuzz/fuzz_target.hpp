// The fuzz targets: each reads one input of arbitrary bytes the way the program meets such bytes,
// and must neither crash, hang, leak nor break an invariant it checks, whatever the bytes.
//
// The same functions run under libFuzzer (fuzz builds, one executable per target) and under
// fuzz_replay in the normal suites, which feeds them the seeds and every kept crash input.
#pragma once

#include <string_view>

namespace quorvel::fuzz {

using Target = void (*)(std::string_view input);

// A Word document's bytes, read from a .docx file.
void docx(std::string_view input);
// word/document.xml alone, through the paragraph reader and the scene pass.
void document_xml(std::string_view input);
// An RTF document of a Scrivener project.
void rtf(std::string_view input);
// The project file (.scrivx) of a Scrivener project whose documents exist.
void project_file(std::string_view input);
// JSON text as the arguments of every command, signed in, against a small library.
void dispatch(std::string_view input);
// A cloud answer holding an analysis result, read and turned into its stored columns.
void analysis_result(std::string_view input);

// Stops the run so the fuzzer keeps the input: an invariant of the code under test failed.
[[noreturn]] void fail(const char* what);

}  // namespace quorvel::fuzz
