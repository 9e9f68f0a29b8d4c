/*
 * Names the broken invariant on stderr, then aborts without running destructors.
 */
#include "fuzz_target.hpp"

#include <cstdio>
#include <cstdlib>

namespace quorvel::fuzz {

void fail(const char* what) {
    std::fprintf(stderr, "fuzz invariant failed: %s\n", what);
    std::abort();
}

}  // namespace quorvel::fuzz
