// Runs a fuzz target over saved inputs, so the normal suites replay the seeds and every crash
// input kept under tests/fixtures/fuzz/ without libFuzzer.
//
//     fuzz_replay TARGET PATH...    (a path is a file or a folder of files; missing ones are
//     skipped)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_target.hpp"
#include "support/zip_writer.hpp"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::fuzz;

namespace {

struct Named {
    std::string_view name;
    Target target;
};

constexpr Named TARGETS[] = {
    {"docx", docx},         {"document_xml", document_xml},
    {"rtf", rtf},           {"project_file", project_file},
    {"dispatch", dispatch}, {"analysis_result", analysis_result},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_replay TARGET PATH...\n");
        return 2;
    }
    auto named = std::find_if(std::begin(TARGETS), std::end(TARGETS),
                              [&](const Named& t) { return t.name == argv[1]; });
    if (named == std::end(TARGETS)) {
        std::fprintf(stderr, "unknown fuzz target %s\n", argv[1]);
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = 2; i < argc; ++i) {
        fs::path path = argv[i];
        if (fs::is_directory(path)) {
            for (const auto& entry : fs::recursive_directory_iterator(path)) {
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
            }
        } else if (fs::is_regular_file(path)) {
            inputs.push_back(path);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
        std::fprintf(stderr, "%s\n", input.c_str());
        named->target(testing::read_file(input));
    }
    std::printf("%s: %zu inputs replayed\n", argv[1], inputs.size());
    return 0;
}
