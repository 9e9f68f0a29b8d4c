// Runs against a real Secret Service: with_keyring.sh starts gnome-keyring on a private bus.
#include <gtest/gtest.h>

#include "auth/secret_service_store.hpp"

namespace quorvel::auth {
namespace {

TEST(SecretServiceStore, StoresReadsAndDeletesTheRefreshToken) {
    auto store = make_secret_service_store(std::chrono::milliseconds(5000));
    MUST(store->remove());
    EXPECT_EQ(MUST(store->load()), std::nullopt);

    MUST(store->save("rt-\xC3\xA9\xE2\x80\x94\xF0\x9F\x94\x91"));
    EXPECT_EQ(MUST(store->load()), "rt-\xC3\xA9\xE2\x80\x94\xF0\x9F\x94\x91");

    MUST(store->save(""));
    EXPECT_EQ(MUST(store->load()), "");

    // A second store object addresses the same entry: nothing is kept between calls.
    std::string longest(MAX_REFRESH_TOKEN_UTF16_UNITS, 'a');
    MUST(store->save(longest));
    EXPECT_EQ(MUST(make_secret_service_store()->load()), longest);

    auto refused = store->save(longest + "b");
    ASSERT_TRUE(refused.is_error());
    EXPECT_EQ(refused.error(),
              "refresh token too long for the credential store: at most 1280 UTF-16 code units "
              "(2560 bytes)");
    EXPECT_EQ(MUST(store->load()), longest);

    MUST(store->remove());
    EXPECT_EQ(MUST(store->load()), std::nullopt);
    MUST(store->remove());
    MUST(store->save("again"));
    EXPECT_EQ(MUST(store->load()), "again");
    MUST(store->remove());
}

TEST(SecretServiceStore, SizeIsCountedInUtf16CodeUnits) {
    // U+1F511 takes two UTF-16 code units, U+00E9 one.
    std::string astral;
    for (int i = 0; i < 640; ++i)
        astral += "\xF0\x9F\x94\x91";
    EXPECT_FALSE(check_refresh_token_size(astral).is_error());
    EXPECT_TRUE(check_refresh_token_size(astral + "a").is_error());
    std::string bmp;
    for (int i = 0; i < 1280; ++i)
        bmp += "\xC3\xA9";
    EXPECT_FALSE(check_refresh_token_size(bmp).is_error());
    EXPECT_TRUE(check_refresh_token_size(bmp + "\xC3\xA9").is_error());
}

// Run with a service that takes every call and never answers.
TEST(SilentSecretService, EveryCallEndsAtItsTimeLimit) {
    auto store = make_secret_service_store(std::chrono::milliseconds(300));
    const char* expected = "credential store not accessible: no answer within 300 ms";
    EXPECT_EQ(store->save("token").error(), expected);
    EXPECT_EQ(store->load().error(), expected);
    EXPECT_EQ(store->remove().error(), expected);
}

}  // namespace
}  // namespace quorvel::auth
