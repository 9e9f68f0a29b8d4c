/*
 * Passes raw payload texts to handle_deep_link with a fake shell and records the two things that
 * can come of them: events emitted on the shell and URLs handed to the sign-in callback. Both are
 * read only after the shell's tasks have been joined.
 */
#include "app/deep_link.hpp"

#include <gtest/gtest.h>

#include <mutex>

#include "support/fake_shell.hpp"

namespace quorvel::app {
namespace {

struct Outcome {
    std::vector<std::string> events;
    std::vector<std::string> sign_ins;
};

Outcome deliver(const std::string& payload) {
    testing::FakeShell shell;
    std::mutex mutex;
    Outcome outcome;
    // The callback may run on a task's thread, hence the lock. It refers to locals of this
    // function, so the tasks must be joined before the function returns.
    handle_deep_link(shell, payload, [&](std::string url) {
        std::lock_guard lock(mutex);
        outcome.sign_ins.push_back(std::move(url));
    });
    shell.join_tasks();
    for (const auto& [event, payload_json] : shell.events()) {
        // The events carry no data: whatever followed the prefix in the URL is not passed on.
        EXPECT_TRUE(payload_json.is_null()) << event;
        outcome.events.push_back(event);
    }
    return outcome;
}

TEST(HandleDeepLink, ActsOnTheFirstKnownPrefixOnly) {
    // In the first case the unknown `https` entry is skipped, the cancel entry acts, and the
    // callback after it is ignored. Matching is by prefix and case, so `callbackX` counts as a
    // callback and its whole URL is passed on. A single entry that is not a string, like the 5,
    // voids the entire payload.
    struct Case {
        const char* payload;
        std::vector<std::string> events;
        std::vector<std::string> sign_ins;
    } cases[] = {
        {R"(["https://x", "quorvel://payment-cancel?x", "quorvel://callback?code=1"])",
         {"payment-cancel"},
         {}},
        {R"(["quorvel://callback?code=a&state=b"])", {}, {"quorvel://callback?code=a&state=b"}},
        {R"(["quorvel://callback"])", {}, {"quorvel://callback"}},
        {R"(["quorvel://payment-success"])", {"payment-success"}, {}},
        {R"(["quorvel://payment-success?session=7"])", {"payment-success"}, {}},
        {R"(["quorvel://payment-cancel"])", {"payment-cancel"}, {}},
        {R"(["quorvel://callbackX", "quorvel://payment-success"])", {}, {"quorvel://callbackX"}},
        {R"(["QUORVEL://payment-success", "Quorvel://callback"])", {}, {}},
        // 18 to 23 bytes that are no callback.
        {R"(["quorvel://payment", "quorvel://payment-canc"])", {}, {}},
        {R"(["quorvel://callbac"])", {}, {}},
        {R"([])", {}, {}},
        {R"("quorvel://payment-success")", {}, {}},
        {R"({"url": "quorvel://payment-success"})", {}, {}},
        {R"(["quorvel://payment-success", 5])", {}, {}},
        {R"(not json)", {}, {}},
        {"", {}, {}},
    };
    for (const auto& c : cases) {
        Outcome outcome = deliver(c.payload);
        EXPECT_EQ(outcome.events, c.events) << c.payload;
        EXPECT_EQ(outcome.sign_ins, c.sign_ins) << c.payload;
    }
}

// The same URL delivered twice signs in twice, so nothing outside the shell remembers URLs already
// seen.
TEST(HandleDeepLink, EachCallbackStartsItsOwnSignIn) {
    Outcome first = deliver(R"(["quorvel://callback?code=1"])");
    Outcome second = deliver(R"(["quorvel://callback?code=1"])");
    EXPECT_EQ(first.sign_ins.size(), 1u);
    EXPECT_EQ(second.sign_ins.size(), 1u);
}

TEST(HandleDeepLink, AThrowingSignInStaysInsideItsTask) {
    testing::FakeShell shell;
    handle_deep_link(shell, R"(["quorvel://callback"])",
                     [](std::string) { throw std::runtime_error("boom"); });
    // Returning from the join shows that the exception did not escape the task, and the failure is
    // not announced as an event.
    shell.join_tasks();
    EXPECT_TRUE(shell.events().empty());
}

}  // namespace
}  // namespace quorvel::app
