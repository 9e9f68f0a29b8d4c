// A signed-in core over a fresh library, driven through the dispatcher with the page's JSON.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_shell.hpp"
#include "support/library_rows.hpp"
#include "support/temp_dir.hpp"

namespace quorvel::testing {

class LibraryTest : public ::testing::Test {
protected:
    LibraryTest() : core(dir.path() / "com.quorvel.desktop") { core.sign_in("alice"); }

    // The answer of a call that must succeed.
    Json ok(std::string_view command, const std::string& args = "{}") {
        CallOutcome outcome = core.call(command, Json::parse(args));
        EXPECT_TRUE(outcome.ok) << command << " " << args << " failed: " << outcome.value.dump();
        return outcome.value;
    }

    // The failure text of a call that must fail.
    std::string fails(std::string_view command, const std::string& args = "{}") {
        CallOutcome outcome = core.call(command, Json::parse(args));
        EXPECT_FALSE(outcome.ok) << command << " " << args << " answered " << outcome.value.dump();
        return outcome.value.is_string() ? outcome.value.get<std::string>() : outcome.value.dump();
    }

    void sql(const std::string& batch) { run_sql(*core.db, batch); }
    std::vector<std::string> rows(const std::string& select) { return text_rows(*core.db, select); }
    std::vector<std::string> snapshot() { return library_snapshot(*core.db); }

    // Makes every later lock fail, as after a task that failed while holding it.
    template <typename T>
    static void poison(Guarded<T>& guarded) {
        try {
            auto held = MUST(guarded.lock());
            throw std::runtime_error("task failed");
        } catch (const std::runtime_error&) {
        }
    }

    TempDir dir;
    TestCore core;
};

}  // namespace quorvel::testing
