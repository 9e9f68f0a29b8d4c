#include <gtest/gtest.h>

#include "config/settings.hpp"

namespace quorvel::config {
namespace {

TEST(Settings, OnlyHttpsOrLoopbackHttpAddressesAreAccepted) {
    struct Case {
        const char* url;
        const char* accepted;  // nullptr: refused
    } cases[] = {
        {"https://api.example.test/", "https://api.example.test"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://localhost:1/", "http://localhost:1"},
        {"http://[::1]:9", "http://[::1]:9"},
        {"http://example.test", nullptr},
        {"http://127.0.0.1.evil.test", nullptr},
        {"http://localhost@evil.test", nullptr},
        {"ftp://127.0.0.1", nullptr},
        {"https://", nullptr},
    };
    for (const auto& c : cases) {
        auto result = check_base_url("QUORVEL_API_BASE_URL", c.url);
        if (c.accepted) {
            ASSERT_FALSE(result.is_error()) << c.url;
            EXPECT_EQ(result.value(), c.accepted);
        } else {
            EXPECT_TRUE(result.is_error()) << c.url;
        }
    }
}

}  // namespace
}  // namespace quorvel::config
