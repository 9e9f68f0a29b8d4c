#include "fuzz_target.hpp"
#include "parser/docx/parse_docx.hpp"
#include "support/temp_dir.hpp"
#include "support/zip_writer.hpp"

namespace quorvel::fuzz {

void docx(std::string_view input) {
    // The reader opens a path, as the import gives it one.
    static const testing::TempDir folder;
    static const std::string path = (folder.path() / "Fuzzed.docx").string();
    testing::write_file(path, std::string(input));
    (void)parser::parse_docx(path);
}

}  // namespace quorvel::fuzz
