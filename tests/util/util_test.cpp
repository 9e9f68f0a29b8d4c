/*
 * Checks the small utilities of the util headers against fixed inputs and exact expected outputs.
 * Most tests are self-contained: the Result tests run through three local helpers that pass errors
 * upward with TRY, and the UUID test relies on a local format checker that is itself tried on bad
 * ids first. The encoding, time and digest tests compare against literal text, so a change of one
 * character in the output fails them. The descriptor test works on a real pipe and depends on the
 * order of its steps.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <set>
#include <stdexcept>
#include <string_view>

#include "util/base64.hpp"
#include "util/catch_all.hpp"
#include "util/file_descriptor.hpp"
#include "util/os_error.hpp"
#include "util/random.hpp"
#include "util/result.hpp"
#include "util/sha256.hpp"
#include "util/time.hpp"

namespace quorvel {
namespace {

Result<int> parse_positive(int value) {
    if (value <= 0)
        return Error("not positive: " + std::to_string(value));
    return value;
}

Result<int> doubled(int value) {
    // TRY either yields the value or returns from this function with the error. For 21 the result
    // is 42; for -1 the multiplication is never reached and the caller sees parse_positive's text
    // unchanged.
    int checked = TRY(parse_positive(value));
    return checked * 2;
}

// Here TRY stands as a statement and the value is dropped. The loop ends at the first failure, so
// {1, 0, -5} reports 0 and never looks at -5; an empty list succeeds.
Result<void> check_all(std::initializer_list<int> values) {
    for (int v : values)
        TRY(parse_positive(v));
    return {};
}

TEST(Result, TryPassesValueOrReturnsTheSameText) {
    auto good = doubled(21);
    ASSERT_FALSE(good.is_error());
    EXPECT_EQ(good.value(), 42);

    auto bad = doubled(-1);
    ASSERT_TRUE(bad.is_error());
    EXPECT_EQ(bad.error(), "not positive: -1");

    EXPECT_FALSE(check_all({1, 2}).is_error());
    EXPECT_EQ(check_all({1, 0, -5}).error(), "not positive: 0");
}

// The value type is text, just like the error message, so only the Error wrapper can tell a
// failure from a success.
TEST(Result, StringValueIsNotMistakenForAnError) {
    Result<std::string> r = std::string("value");
    EXPECT_FALSE(r.is_error());
    EXPECT_EQ(r.value(), "value");
}

// xxxxxxxx-xxxx-4xxx-Nxxx-xxxxxxxxxxxx in lower-case hex, N one of 8, 9, a, b.
bool is_uuid_v4(std::string_view id) {
    constexpr std::string_view FORM = "xxxxxxxx-xxxx-4xxx-Nxxx-xxxxxxxxxxxx";
    if (id.size() != FORM.size())
        return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        bool hex = (id[i] >= '0' && id[i] <= '9') || (id[i] >= 'a' && id[i] <= 'f');
        // Positions holding 'x' or 'N' accept a class of characters; the hyphens and the '4' in
        // the form must match themselves.
        bool ok = FORM[i] == 'x'   ? hex
                  : FORM[i] == 'N' ? std::string_view("89ab").find(id[i]) != std::string_view::npos
                                   : id[i] == FORM[i];
        if (!ok)
            return false;
    }
    return true;
}

TEST(Uuid, Version4LowerCaseHyphenated) {
    EXPECT_FALSE(is_uuid_v4("0f8fad5b-d9cb-469f-c165-70867728950e"));  // variant nibble c
    EXPECT_FALSE(is_uuid_v4("0f8fad5b-d9cb-369f-a165-70867728950e"));  // version 3
    EXPECT_FALSE(is_uuid_v4("0F8FAD5B-D9CB-469F-A165-70867728950E"));  // upper case
    // A set drops duplicates, so a final size of 200 means no id came up twice.
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string id = new_uuid_v4();
        EXPECT_TRUE(is_uuid_v4(id)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
}

// The fraction grows in steps of three digits: none, 3, 6 or 9. A single nanosecond therefore
// needs all nine, leading zeros included.
TEST(Time, Rfc3339UsesAsFewFractionDigitsAsExact) {
    using namespace std::chrono;
    struct Case {
        long long nanos;
        const char* text;
    } cases[] = {
        {0, "1970-01-01T00:00:00+00:00"},
        {1'700'000'000'000'000'000LL, "2023-11-14T22:13:20+00:00"},
        {1'700'000'000'123'000'000LL, "2023-11-14T22:13:20.123+00:00"},
        {1'700'000'000'123'456'000LL, "2023-11-14T22:13:20.123456+00:00"},
        {1'700'000'000'123'456'789LL, "2023-11-14T22:13:20.123456789+00:00"},
        {1'700'000'000'000'000'001LL, "2023-11-14T22:13:20.000000001+00:00"},
    };
    for (const auto& c : cases) {
        // The cast is explicit because the clock's tick may be coarser than a nanosecond, and such
        // a conversion is not implicit.
        system_clock::time_point tp{duration_cast<system_clock::duration>(nanoseconds(c.nanos))};
        EXPECT_EQ(rfc3339_utc(tp), c.text);
    }
}

TEST(Sha256, KnownDigests) {
    EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256_hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Base64url, EncodesWithoutPaddingAndDecodesStrictly) {
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"", ""}, {"f", "Zg"}, {"fo", "Zm8"}, {"foo", "Zm9v"}, {"\xfb\xff", "-_8"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base64url_encode(c.bytes), c.text);
        auto decoded = base64url_decode(c.text);
        ASSERT_TRUE(decoded.has_value()) << c.text;
        EXPECT_EQ(*decoded, c.bytes);
    }
    // "Zh" is refused though "Zg" is accepted: two characters carry 12 bits for one byte, and the
    // four left over must be zero. 'g' is 32 (100000), 'h' is 33 (100001).
    for (const char* bad : {"Zg==", "Zm9v=", "Z", "Zh", "a+b/", "Zm9 v"})
        EXPECT_FALSE(base64url_decode(bad).has_value()) << bad;
    EXPECT_EQ(base64_encode("\xfb\xff"), "+/8=");
}

TEST(Base64, DecodesStandardBase64Strictly) {
    struct Case {
        const char* text;
        const char* bytes;  // nullptr: refused
    } cases[] = {
        {"", ""},
        {"YQ==", "a"},
        {"YWI=", "ab"},
        {"YWJj", "abc"},
        {"+/+/", "\xfb\xff\xbf"},
        {"YQ", nullptr},
        {"YQ=a", nullptr},
        {"Y===", nullptr},
        {"-_-_", nullptr},
        {"YW J", nullptr},
        {"YR==", nullptr},
    };
    for (const auto& c : cases) {
        auto bytes = decode_base64(c.text);
        // A null expectation must skip the rest, since value() would have nothing to give and the
        // comparison would read a null pointer.
        if (!c.bytes) {
            EXPECT_TRUE(bytes.is_error()) << c.text;
            continue;
        }
        ASSERT_FALSE(bytes.is_error()) << c.text;
        EXPECT_EQ(bytes.value(), c.bytes) << c.text;
    }
}

TEST(FileDescriptor, ClosesExactlyOnceWhoeverEndsUpHoldingIt) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    FileDescriptor read_end(ends[0]);
    {
        FileDescriptor write_end(ends[1]);
        FileDescriptor moved = std::move(write_end);
        EXPECT_FALSE(write_end.is_open());
        EXPECT_EQ(moved.get(), ends[1]);
        EXPECT_EQ(::write(moved.get(), "x", 1), 1);
        EXPECT_EQ(moved.close(), 0);
        EXPECT_FALSE(moved.is_open());
        EXPECT_EQ(moved.close(), 0);  // nothing left to close
    }
    char byte = 0;
    EXPECT_EQ(::read(read_end.get(), &byte, 1), 1);
    // End of file arrives only when no write descriptor remains open; with one left over, this
    // read would block instead of returning 0.
    EXPECT_EQ(::read(read_end.get(), &byte, 1), 0);  // the write end was closed, once
    // After release the wrapper no longer owns the descriptor, so the test has to close it by
    // hand.
    int raw = read_end.release();
    EXPECT_FALSE(read_end.is_open());
    EXPECT_NE(::fcntl(raw, F_GETFD), -1);  // released, so still open
    ::close(raw);
}

TEST(OsErrorText, TheSystemsWordsForAnErrnoValue) {
    EXPECT_EQ(os_error_text(ENOENT), "No such file or directory");
    EXPECT_EQ(os_error_text(EACCES), "Permission denied");
    EXPECT_EQ(os_error_text(123456), "Unknown error 123456");
}

TEST(CatchAll, GivesTheTextOfWhatWasThrownAndNothingOtherwise) {
    // An empty result alone would not show that the callable was run, hence the flag.
    bool ran = false;
    EXPECT_EQ(catch_all([&] { ran = true; }), std::nullopt);
    EXPECT_TRUE(ran);
    EXPECT_EQ(catch_all([] { throw std::runtime_error("boom"); }), "internal error: boom");
    // An int carries no message, so only the general text remains, without the colon.
    EXPECT_EQ(catch_all([] { throw 42; }), "internal error");
}

}  // namespace
}  // namespace quorvel
