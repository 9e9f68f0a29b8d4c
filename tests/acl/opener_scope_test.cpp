/*
 * Runs URLs through check_opener_url, first with the built-in tables and then with a small
 * hand-made opener scope. The first test fixes which URL forms the default patterns match; the
 * second fixes how allow, deny and malformed entries rank against each other.
 */
#include <gtest/gtest.h>

#include "acl/grants.hpp"
#include "acl/opener_scope.hpp"

namespace quorvel::acl {
namespace {

TEST(OpenerScope, OnlyTheFourDefaultUrlKindsOpen) {
    const auto tables = built_in_tables();
    const std::vector<CommandGrant> grants = {{std::nullopt, {"main"}, {}, GrantContext::local()}};
    // The pattern must match from the first byte and in the same case. An upper-case scheme, a
    // single slash after `https:` or a leading space is enough for a refusal.
    struct Case {
        const char* url;
        bool admitted;
    } cases[] = {
        {"https://pay.example/approve?token=EC-1", true},
        {"http://example.test/", true},
        {"mailto:help@quorvel.example", true},
        {"tel:+15555550100", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"HTTPS://example.test/", false},
        {"https:/example.test", false},
        {" https://example.test", false},
        {"", false},
    };
    for (const auto& c : cases) {
        auto result = check_opener_url(tables, grants, c.url);
        EXPECT_EQ(!result.is_error(), c.admitted) << c.url;
        if (!c.admitted) {
            EXPECT_EQ(result.error(), "Not allowed to open url " + std::string(c.url));
        }
    }
}

TEST(OpenerScope, DenyEntriesAndUnreadableEntries) {
    AccessControlTables custom;
    custom.global_scopes["opener"] = {{Json{{"url", "https://*"}}},
                                      {Json{{"url", "https://blocked.example/*"}}}};
    // With an empty list of grants the opener's global scope decides alone. The second URL matches
    // the allow pattern as well, so its refusal shows that deny wins.
    EXPECT_FALSE(check_opener_url(custom, {}, "https://ok.example/").is_error());
    EXPECT_TRUE(check_opener_url(custom, {}, "https://blocked.example/x").is_error());

    // A bare string where an object with `url` is expected. The valid first entry would admit this
    // URL, yet the unreadable one turns the whole check into an error that quotes it.
    custom.global_scopes["opener"].allow.push_back(Json("https://*"));
    auto result = check_opener_url(custom, {}, "https://elsewhere.example/");
    ASSERT_TRUE(result.is_error());
    EXPECT_EQ(result.error(), R"(invalid opener scope entry: "https://*")");
}

}  // namespace
}  // namespace quorvel::acl
