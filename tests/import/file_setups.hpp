// The places a writer saves a report to or keeps the data folder in, as a writer's machine has
// them: folders and files reached through links, long names, chosen permission bits.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::testing {

struct FileSetup {
    bool folder_link = false;       // the folder is reached through a link
    bool file_link = false;         // the target is a relative link to a file in another folder
    bool manuscripts_link = false;  // the data folder's "manuscripts" is a link to a folder
    std::size_t name_bytes = 0;     // the file's name in bytes; 0: the usual name
    mode_t file_mode = 0644;        // of the file there before
    mode_t folder_mode = 0755;      // of the folder that holds the file
};

// A report's place, built under a folder of its own.
struct ReportPlace {
    std::filesystem::path target;               // the path the page writes to
    std::filesystem::path file;                 // the file that holds the report's bytes
    std::optional<std::filesystem::path> link;  // what the link at `target` names, if any
};

// Builds the place; `old_bytes` are written to the file first when given, with the set-up's mode.
// The folder's mode is set last.
ReportPlace report_place(const std::filesystem::path& root, const FileSetup& setup,
                         const std::optional<std::string>& old_bytes);

// The data folder under `root`, with its "manuscripts" folder (or link) made; answers the folder
// that holds the copies.
std::filesystem::path data_place(const std::filesystem::path& root, const FileSetup& setup);

// A name of exactly `bytes` bytes ending in `extension`, of three-byte letters where they fit.
std::string long_name(std::size_t bytes, std::string_view extension);

// The names in a folder, sorted.
std::vector<std::string> entries(const std::filesystem::path& folder);

// The permission bits of the file a path names.
mode_t mode_of(const std::filesystem::path& path);

}  // namespace quorvel::testing
