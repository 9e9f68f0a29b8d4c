// Opening and reading the files a source reader is handed: regular files only (a FIFO or device
// would block or never end), and never more than MAX_SOURCE_BYTES of any one file or member.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "util/file_descriptor.hpp"
#include "util/result.hpp"

namespace quorvel::parser {

inline constexpr uint64_t MAX_SOURCE_BYTES = 256ull * 1024 * 1024;

// "{path}: {the operating system's text for errno value `error`}".
std::string path_error_text(const std::filesystem::path& path, int error);

// Opens `path` for reading, following a link, and checks that it is a regular file.
Result<FileDescriptor> open_regular_file(const std::filesystem::path& path);

// Reads an open regular file whole; `path` only names it in errors.
Result<std::string> read_whole(const FileDescriptor& file, const std::filesystem::path& path);

// The text of a reading failure caused by the size cap.
std::string too_large_text(std::string_view what);

// The manuscript title a path gives: the final component without its last extension, or
// "Untitled" when that is empty or not valid UTF-8.
std::string title_from_path(std::string_view path);

// The text after the last "." of the final path component, when that "." does not start it;
// a trailing separator does not count as a component. None when absent or not valid UTF-8.
std::optional<std::string_view> path_extension(std::string_view path);

}  // namespace quorvel::parser
