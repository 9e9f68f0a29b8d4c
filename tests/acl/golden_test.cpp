#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "acl/grants.hpp"
#include "acl/tables_dump.hpp"

namespace quorvel::acl {
namespace {

// The whole built-in tables against a reviewed text copy. After a deliberate change, rewrite the
// copy with QUORVEL_UPDATE_GOLDEN=1, then review its diff line by line before committing it.
TEST(Golden, BuiltInTablesMatchTheReviewedDump) {
    std::string actual = dump_tables(built_in_tables());
    if (std::getenv("QUORVEL_UPDATE_GOLDEN")) {
        std::ofstream(QUORVEL_ACL_GOLDEN, std::ios::binary) << actual;
        GTEST_SKIP() << "rewrote " << QUORVEL_ACL_GOLDEN;
    }
    std::ifstream file(QUORVEL_ACL_GOLDEN, std::ios::binary);
    ASSERT_TRUE(file) << QUORVEL_ACL_GOLDEN;
    std::stringstream expected;
    expected << file.rdbuf();
    EXPECT_EQ(actual, expected.str());
}

}  // namespace
}  // namespace quorvel::acl
