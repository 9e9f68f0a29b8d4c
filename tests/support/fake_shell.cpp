/*
 * Lets tests run commands through the real dispatcher and library database while the host side is
 * faked. TestCore opens the library, builds the context over the fakes and blocks in call() until
 * the command's answer arrives. Work handed to FakeShell runs on real threads, so its records sit
 * behind a mutex and are read as copies.
 */
#include "support/fake_shell.hpp"

#include <gtest/gtest.h>

#include <future>
#include <optional>

#include "app/setup.hpp"

namespace quorvel::testing {

FakeShell::~FakeShell() {
    join_tasks();
}

void FakeShell::emit(const std::string& event, const Json& payload) {
    std::lock_guard lock(m_mutex);
    m_events.emplace_back(event, payload);
}

void FakeShell::focus_main_window() {
    std::lock_guard lock(m_mutex);
    ++m_focus;
}

Result<void> FakeShell::open_url(const std::string& url) {
    {
        std::lock_guard lock(m_mutex);
        m_urls.push_back(url);
    }
    // The callback runs with the mutex released, so it may call back into this shell without
    // deadlocking.
    if (on_open_url)
        return on_open_url(url);
    return {};
}

void FakeShell::spawn(std::function<void()> task) {
    std::lock_guard lock(m_mutex);
    m_tasks.emplace_back(std::move(task));
}

void FakeShell::join_tasks() {
    for (;;) {
        // Threads are taken out under the lock but joined without it, so a running task can still
        // call emit() or spawn(). A task may spawn another, hence the loop until a swap yields
        // nothing.
        std::vector<std::thread> tasks;
        {
            std::lock_guard lock(m_mutex);
            tasks.swap(m_tasks);
        }
        if (tasks.empty())
            return;
        for (auto& task : tasks)
            task.join();
    }
}

std::vector<std::pair<std::string, Json>> FakeShell::events() {
    std::lock_guard lock(m_mutex);
    return m_events;
}

std::vector<std::string> FakeShell::opened_urls() {
    std::lock_guard lock(m_mutex);
    return m_urls;
}

int FakeShell::focus_count() {
    std::lock_guard lock(m_mutex);
    return m_focus;
}

Result<void> MemoryCredentialStore::save(const std::string& value) {
    std::lock_guard lock(m_mutex);
    // Checked before the change, so a failing save leaves the old token in place.
    if (fail_with)
        return Error(*fail_with);
    token = value;
    return {};
}

Result<std::optional<std::string>> MemoryCredentialStore::load() {
    std::lock_guard lock(m_mutex);
    if (fail_with)
        return Error(*fail_with);
    return token;
}

Result<void> MemoryCredentialStore::remove() {
    std::lock_guard lock(m_mutex);
    if (fail_with)
        return Error(*fail_with);
    token.reset();
    return {};
}

TestCore::TestCore(std::filesystem::path dir)
    : settings(config::built_in_settings()), data_dir(std::move(dir)) {
    auto opened = app::open_library(data_dir);
    if (opened.is_error())
        throw std::runtime_error("open_library: " + opened.error());
    db = opened.release_value();
    context = std::make_unique<Context>(Context{shell, *db, auth, credentials, settings, data_dir});
    dispatcher = std::make_unique<app::Dispatcher>(*context);
}

TestCore::~TestCore() {
    // Members are destroyed in reverse order, dispatcher and context before shell, so leaving the
    // join to the shell's own destructor would let tasks outlive both.
    shell.join_tasks();
}

namespace {

// A list's answer comes as the JSON text it was written as; tests look at it as a value.
Json read_text(const std::string& text) {
    std::optional<Json> value = parse_json(text);
    if (!value)
        ADD_FAILURE() << "an answer that is not JSON: " << text.substr(0, 200);
    return value.value_or(nullptr);
}

}  // namespace

CallOutcome TestCore::call(std::string_view name, Json args) {
    // The callback shares ownership, so a late second answer still finds both objects after call()
    // has returned. The counter keeps it from setting the promise twice, which would throw.
    auto promise = std::make_shared<std::promise<CallOutcome>>();
    auto answered = std::make_shared<std::atomic<int>>(0);
    dispatcher->dispatch(name, std::move(args), [promise, answered](app::Answer answer) {
        // A second answer would be a dispatcher bug.
        EXPECT_EQ(answered->fetch_add(1), 0) << "call answered twice";
        if (*answered == 1)
            promise->set_value(
                {answer.ok, answer.text ? read_text(*answer.text) : std::move(answer.value)});
    });
    return promise->get_future().get();
}

void TestCore::sign_in(const std::string& user_sub) {
    auto state = MUST(auth.lock());
    state->user_sub = user_sub;
}

}  // namespace quorvel::testing
