#include <filesystem>

#include "fixtures.hpp"
#include "fuzz_target.hpp"
#include "parser/scrivener/parse_scrivener_project.hpp"
#include "support/temp_dir.hpp"
#include "support/zip_writer.hpp"

namespace quorvel::fuzz {

void project_file(std::string_view input) {
    // The fixture project's documents stay; only its project file changes with each input.
    static const testing::TempDir folder;
    static const std::filesystem::path project = [] {
        std::filesystem::path path = folder.path() / "Book.scriv";
        testing::write_scrivener_project(path, fixture_project());
        return path;
    }();
    testing::write_file(project / "Book.scrivx", std::string(input));
    (void)parser::parse_scrivener_project(project.string());
}

}  // namespace quorvel::fuzz
