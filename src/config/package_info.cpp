/*
 * Builds the package's fixed identity afresh on each call, parsing the version text every time.
 */
#include "config/package_info.hpp"

namespace quorvel::config {

PackageInfo package_info() {
    return PackageInfo{"Quorvel", MUST(SemanticVersion::parse("1.0.0")), "you",
                       "A desktop application", "quorvel-desktop"};
}

}  // namespace quorvel::config
