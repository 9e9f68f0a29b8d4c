// A Shell that records what the core asks of its host, and a context built around it.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/dispatcher.hpp"
#include "commands/context.hpp"

namespace quorvel::testing {

class FakeShell final : public Shell {
public:
    ~FakeShell() override;

    void emit(const std::string& event, const Json& payload) override;
    void focus_main_window() override;
    Result<void> open_url(const std::string& url) override;
    void spawn(std::function<void()> task) override;

    // Waits until every spawned task has ended.
    void join_tasks();

    std::vector<std::pair<std::string, Json>> events();
    std::vector<std::string> opened_urls();
    int focus_count();

    // Called for every open_url (after recording); its result is open_url's.
    std::function<Result<void>(const std::string&)> on_open_url;

private:
    std::mutex m_mutex;
    std::vector<std::pair<std::string, Json>> m_events;
    std::vector<std::string> m_urls;
    std::vector<std::thread> m_tasks;
    int m_focus = 0;
};

class MemoryCredentialStore final : public auth::CredentialStore {
public:
    Result<void> save(const std::string& token) override;
    Result<std::optional<std::string>> load() override;
    Result<void> remove() override;

    std::optional<std::string> token;
    std::optional<std::string> fail_with;  // every call fails with this text when set

private:
    std::mutex m_mutex;
};

// The answer a dispatch gave, waited for when the command runs as a task.
struct CallOutcome {
    bool ok = false;
    Json value;
};

// A complete core around a real database in a temporary data folder.
class TestCore {
public:
    explicit TestCore(std::filesystem::path data_dir);
    ~TestCore();

    // Dispatches and waits for the one answer.
    CallOutcome call(std::string_view name, Json args = Json::object());
    // Signs a user in without the identity provider.
    void sign_in(const std::string& user_sub);

    FakeShell shell;
    MemoryCredentialStore credentials;
    config::Settings settings;
    std::filesystem::path data_dir;
    std::unique_ptr<db::DbState> db;
    auth::AuthStateWrapper auth;
    std::unique_ptr<Context> context;
    std::unique_ptr<app::Dispatcher> dispatcher;
};

}  // namespace quorvel::testing
