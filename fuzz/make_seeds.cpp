// Writes the seed corpus of every fuzz target from the test fixtures' builders:
//     make_fuzz_seeds FOLDER    ->    FOLDER/<target>/<seed>
#include <cstdio>
#include <filesystem>
#include <string>

#include "fixtures.hpp"
#include "support/temp_dir.hpp"
#include "support/zip_writer.hpp"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::fuzz;

namespace {

// A folder that exists is kept with its contents, so a seed removed from the fixtures stays on
// disk until someone deletes it.
void write_seeds(const fs::path& folder, const std::vector<NamedInput>& seeds) {
    fs::create_directories(folder);
    for (const auto& [name, bytes] : seeds)
        testing::write_file(folder / name, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
        return 2;
    }
    fs::path out = argv[1];

    std::vector<NamedInput> documents;
    std::vector<NamedInput> packages;
    // Each body gives two seeds from the same XML: the bare text for the paragraph reader and the
    // zipped package for the whole import path.
    for (const auto& [name, body] : word_bodies()) {
        std::string xml = testing::word_document(body);
        documents.emplace_back(name + ".xml", xml);
        packages.emplace_back(name + ".docx", testing::make_docx(xml));
    }
    // Each compression method the reader takes, and one it refuses.
    std::string small = testing::word_document(testing::word_paragraph({"Short."}));
    // Only the first entry spells out std::pair; the loop takes its element type from there, and
    // the plain braces after it convert to that type.
    for (auto [name, method] : {std::pair{"stored", testing::ZipMethod::Stored},
                                {"bzip2", testing::ZipMethod::Bzip2},
                                {"lzma", testing::ZipMethod::Lzma},
                                {"xz", testing::ZipMethod::Xz},
                                {"zstd", testing::ZipMethod::Zstandard},
                                {"deflate64", testing::ZipMethod::Deflate64}})
        packages.emplace_back(std::string("method_") + name + ".docx",
                              testing::make_docx(small, method));
    write_seeds(out / "document_xml", documents);
    write_seeds(out / "docx", packages);

    std::vector<NamedInput> rtf = rtf_documents();
    // The project builder writes a folder, not bytes, so the project goes to a temporary place and
    // its files are read back as seeds.
    testing::TempDir project;
    fs::path folder = project.path() / "Book.scriv";
    testing::write_scrivener_project(folder, fixture_project());
    write_seeds(out / "project_file",
                {{"Book.scrivx", testing::read_file(folder / "Book.scrivx")}});
    // The seed is named after the document's parent folder, so X/any.rtf becomes project_X.rtf.
    // This relies on there being one .rtf file per folder, as two would get the same name.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".rtf")
            rtf.emplace_back("project_" + entry.path().parent_path().filename().string() + ".rtf",
                             testing::read_file(entry.path()));
    }
    write_seeds(out / "rtf", rtf);

    write_seeds(out / "dispatch", dispatch_arguments());
    write_seeds(out / "analysis_result", analysis_answers());
    return 0;
}
