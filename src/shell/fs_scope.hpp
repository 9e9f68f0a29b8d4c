// The file-system plugin's own scope: the exact files the save dialog returned in this run.
//
// It starts empty, only grows, and is never stored. A path matches an entry when both are equal
// after lexical normalisation; a relative path matches nothing.
#pragma once

#include <filesystem>
#include <mutex>
#include <set>
#include <string>

#include "util/json.hpp"

namespace quorvel::shell {

class FsScope {
public:
    void allow_file(const std::filesystem::path& path);
    bool allows(const std::filesystem::path& path) const;

private:
    mutable std::mutex m_mutex;
    std::set<std::filesystem::path> m_files;
};

}  // namespace quorvel::shell
