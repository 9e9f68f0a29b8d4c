#include <gtest/gtest.h>

#include "config/settings.hpp"

namespace quorvel::config {
namespace {

// Judged by the host libcurl connects to, never by how the text begins.
TEST(Settings, OnlyHttpsOrLoopbackHttpAddressesAreAccepted) {
    struct Case {
        const char* url;
        const char* accepted;  // nullptr: refused
    } cases[] = {
        {"https://api.example.test/", "https://api.example.test"},
        {"HTTPS://api.example.test", "HTTPS://api.example.test"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://localhost:1/", "http://localhost:1"},
        {"http://LOCALHOST:1", "http://LOCALHOST:1"},
        {"HTTP://LocalHost", "HTTP://LocalHost"},
        {"http://[::1]:9", "http://[::1]:9"},
        {"http://[0:0:0:0:0:0:0:1]:9", "http://[0:0:0:0:0:0:0:1]:9"},
        {"http://127.1:7", "http://127.1:7"},  // libcurl connects to 127.0.0.1
        {"http://127.0.0.1#@elsewhere.invalid", "http://127.0.0.1#@elsewhere.invalid"},
        // A user or password part moves the host: "127.0.0.1" is the user name here.
        {"http://127.0.0.1:1@elsewhere.invalid", nullptr},
        {"http://127.0.0.1:1@elsewhere.invalid/v1", nullptr},
        {"http://localhost@127.0.0.1", nullptr},
        {"http://@127.0.0.1", nullptr},
        {"http://:@127.0.0.1", nullptr},
        {"http://127.0.0.1\\@elsewhere.invalid", nullptr},
        {"https://user:secret@api.example.test", nullptr},
        {"http://elsewhere.invalid#@127.0.0.1", nullptr},
        {"http://127.0.0.1%40elsewhere.invalid", nullptr},
        {"http://localhost%2e", nullptr},
        {"http://localhost.", nullptr},
        {"http://localhost.elsewhere.invalid", nullptr},
        {"http://app.localhost", nullptr},
        {"http://127.0.0.1.elsewhere", nullptr},
        {"http://[::ffff:127.0.0.1]", nullptr},
        {"http://127.0.0.1:0", nullptr},
        {"https://api.example.test:0", nullptr},
        {"http://127.0.0.1:65536", nullptr},
        {"http://example.test", nullptr},
        {"ftp://127.0.0.1", nullptr},
        {"127.0.0.1:8080", nullptr},
        {"https://", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        auto result = check_base_url("QUORVEL_API_BASE_URL", c.url);
        if (c.accepted) {
            EXPECT_FALSE(result.is_error()) << c.url;
            if (!result.is_error()) {
                EXPECT_EQ(result.value(), c.accepted);
            }
        } else {
            EXPECT_TRUE(result.is_error()) << c.url << " accepted";
            if (result.is_error()) {
                EXPECT_EQ(result.error(),
                          "QUORVEL_API_BASE_URL must be an https address, or an http address on a "
                          "loopback host");
            }
        }
    }
    std::string with_nul("http://127.0.0.1\0@elsewhere.invalid", 35);
    EXPECT_TRUE(check_base_url("QUORVEL_API_BASE_URL", with_nul).is_error());
}

}  // namespace
}  // namespace quorvel::config
