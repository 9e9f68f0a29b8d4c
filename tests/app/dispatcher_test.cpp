/*
 * Covers the way of a command from its JSON arguments to its answer. The first test reads
 * arguments on their own and fixes the exact error texts. The others use a fixture that registers
 * four small commands, two for the main thread and two as tasks, and sends them through a real
 * Dispatcher, so lookup, argument errors, body errors and exceptions are all seen as the caller
 * sees them.
 */
#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <thread>

#include "app/dispatcher.hpp"
#include "support/fake_shell.hpp"
#include "support/temp_dir.hpp"

namespace quorvel::app {
namespace {

using testing::CallOutcome;
using testing::TempDir;
using testing::TestCore;

TEST(CommandArgs, ReadsTextsWithoutConversion) {
    // Absent and null are errors for a required text but no value for an optional one, while a
    // value of another type is an error for both. An empty string is a real value. Arguments that
    // are an array, not an object, act as if the key were missing.
    struct Case {
        const char* args;
        const char* key;
        bool optional;
        const char* expect;  // the text read, "<none>" or the error text
    } cases[] = {
        {R"({"id":"m1"})", "id", false, "m1"},
        {R"({})", "id", false,
         "invalid args `id` for command `get_manuscript`: command get_manuscript missing required "
         "key id"},
        {R"({"id":null})", "id", false,
         "invalid args `id` for command `get_manuscript`: invalid type: null, expected a string"},
        {R"({"id":5})", "id", false,
         "invalid args `id` for command `get_manuscript`: invalid type: integer `5`, expected a "
         "string"},
        {R"({"id":-1.5})", "id", false,
         "invalid args `id` for command `get_manuscript`: invalid type: floating point `-1.5`, "
         "expected a string"},
        {R"({"id":true})", "id", false,
         "invalid args `id` for command `get_manuscript`: invalid type: boolean `true`, expected a "
         "string"},
        {R"({"id":["a"]})", "id", false,
         "invalid args `id` for command `get_manuscript`: invalid type: sequence, expected a "
         "string"},
        {R"({"id":{}})", "id", true,
         "invalid args `id` for command `get_manuscript`: invalid type: map, expected a string"},
        {R"({"id":null})", "id", true, "<none>"},
        {R"({})", "id", true, "<none>"},
        {R"({"id":""})", "id", true, ""},
        {R"([])", "id", false,
         "invalid args `id` for command `get_manuscript`: command get_manuscript missing required "
         "key id"},
    };
    for (const auto& c : cases) {
        Json args = Json::parse(c.args);
        CommandArgs reader("get_manuscript", args);
        std::string got;
        if (c.optional) {
            auto r = reader.optional_text(c.key);
            got = r.is_error() ? r.error() : (r.value() ? *r.value() : "<none>");
        } else {
            auto r = reader.text(c.key);
            got = r.is_error() ? r.error() : r.value();
        }
        EXPECT_EQ(got, c.expect) << c.args;
    }
}

class DispatcherTest : public ::testing::Test {
protected:
    // Relies on the declaration order below: `dir` comes before `core`, so the directory exists
    // when the core is built on its path and is removed only after the core is gone.
    DispatcherTest() : core(dir.path()) {
        std::vector<CommandSpec> specs;
        specs.push_back({"merge_things", Runs::MainThread,
                         [this](Context&, const CommandArgs& args) -> Result<Json> {
                             // Counts entries into the function before either argument is read, so
                             // 0 means that the command was never reached.
                             ++body_runs;
                             // TRY returns the first error at once, so `targetId` is not looked at
                             // when `sourceId` is bad.
                             auto source = TRY(args.text("sourceId"));
                             auto target = TRY(args.text("targetId"));
                             return Json(source + ">" + target);
                         }});
        specs.push_back(
            {"slow_thing", Runs::Task, [this](Context&, const CommandArgs&) -> Result<Json> {
                 // Written on the task's thread. Tests read it after `call` has joined the tasks,
                 // so the two accesses cannot overlap.
                 task_thread = std::this_thread::get_id();
                 return Json(7);
             }});
        specs.push_back(
            {"failing_thing", Runs::MainThread, [](Context&, const CommandArgs&) -> Result<Json> {
                 return Error("Not authenticated");
             }});
        specs.push_back(
            {"throwing_task", Runs::Task, [](Context&, const CommandArgs&) -> Result<Json> {
                 throw std::runtime_error("boom");
             }});
        dispatcher = std::make_unique<Dispatcher>(*core.context, CommandTable(std::move(specs)));
    }

    // Waits for the answer and makes the asynchronous path look like a plain call. An answer that
    // never comes would block here.
    CallOutcome call(std::string_view name, Json args) {
        std::promise<CallOutcome> promise;
        int answers = 0;
        dispatcher->dispatch(name, std::move(args), [&](Answer answer) {
            ++answers;
            promise.set_value({answer.ok, answer.value});
        });
        auto outcome = promise.get_future().get();
        // Joins after the answer has arrived, because the task may still be finishing and the
        // callback refers to this function's locals. It also makes the count below final.
        core.shell.join_tasks();
        EXPECT_EQ(answers, 1);
        return outcome;
    }

    TempDir dir;
    TestCore core;
    std::unique_ptr<Dispatcher> dispatcher;
    int body_runs = 0;
    std::thread::id task_thread;
};

TEST_F(DispatcherTest, UnknownOrMiscasedNameIsNotFoundAndRunsNothing) {
    // Names must match exactly: a different case, a trailing space or an empty name finds nothing,
    // and the error repeats the name as given.
    for (const char* name : {"Merge_things", "merge_things ", "nothing", ""}) {
        auto outcome = call(name, Json::object());
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.value, Json("Command " + std::string(name) + " not found"));
    }
    EXPECT_EQ(body_runs, 0);
    // The handler itself reports an unknown name by returning false and leaves the callback alone.
    // The `not found` answer checked above comes from dispatch.
    EXPECT_FALSE(dispatcher->invoke_handler("nothing", Json::object(), [](Answer) {
        ADD_FAILURE() << "an unknown name must stay unanswered by the handler";
    }));
}

TEST_F(DispatcherTest, FirstFailingArgumentEndsReadingBeforeTheBody) {
    // `targetId` is missing as well, but the answer mentions only `sourceId`, the first one read.
    auto outcome = call("merge_things", Json::parse(R"({"sourceId": 1})"));
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.value,
              "invalid args `sourceId` for command `merge_things`: invalid type: integer `1`, "
              "expected a string");

    // Keys that the command does not ask for, like `extra`, are ignored.
    outcome = call("merge_things", Json::parse(R"({"sourceId":"a","targetId":"b","extra":1})"));
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.value, "a>b");
}

TEST_F(DispatcherTest, BodyErrorTextIsTheFailureValueUnchanged) {
    auto outcome = call("failing_thing", Json::object());
    EXPECT_FALSE(outcome.ok);
    // The text arrives without a prefix, unlike that of an exception, which the next test expects
    // after `internal error: `.
    EXPECT_EQ(outcome.value, Json("Not authenticated"));
}

TEST_F(DispatcherTest, TasksRunOffTheCallingThreadAndSurviveExceptions) {
    auto outcome = call("slow_thing", Json::object());
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.value, 7);
    // Would fail if the task were run inline on the calling thread.
    EXPECT_NE(task_thread, std::this_thread::get_id());

    // An exception in a task still produces one answer, so the caller is not left waiting.
    outcome = call("throwing_task", Json::object());
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.value, "internal error: boom");
}

}  // namespace
}  // namespace quorvel::app
