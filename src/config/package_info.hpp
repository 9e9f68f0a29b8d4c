// The identity of the built package.
#pragma once

#include <string>

#include "config/semantic_version.hpp"

namespace quorvel::config {

struct PackageInfo {
    std::string name;
    SemanticVersion version;
    std::string authors;
    std::string description;
    std::string package_name;

    bool operator==(const PackageInfo&) const = default;
};

PackageInfo package_info();

}  // namespace quorvel::config
