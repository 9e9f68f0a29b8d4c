/*
 * Drives a Runtime the way the page and the system do, with a fake shell, scripted dialogs and a
 * temporary data folder around it. A page call goes in with its source and a reply callback,
 * passes the access checks and comes back as one Answer, possibly from a task the shell runs.
 * Events take a separate way out, to the page callback or to the shell. Most tests run setup
 * first, because calls and deep links that arrive earlier are held until it has finished. State
 * such as the granted paths and the listeners carries over between the calls of one test.
 */
#include "shell/runtime.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <system_error>

#include "shell/opener_plugin.hpp"
#include "support/fake_shell.hpp"
#include "support/temp_dir.hpp"

// Defined at global scope, so it is declared before the namespace opens.
quorvel::config::EmbeddedAssetTable fixture_asset_table();

namespace quorvel::shell {
namespace {

// Dialogs answered from a script, at once.
class ScriptedDialogs final : public DialogPort {
public:
    // The reply runs before open returns, so a dialog call needs no event loop here.
    void open(const Json&, DialogDone done) override { done(next()); }
    void save(const Json&, DialogDone done) override { done(next()); }
    // Takes nothing from the script, so a test must not queue an answer for a plain message.
    void message(const Json&, DialogDone done) override { done(Json(nullptr)); }
    void confirm(const Json&, DialogDone done) override { done(next()); }
    std::deque<Json> answers;

private:
    Json next() {
        // An empty script answers null, the same value the tests use for a dialog the user
        // dismissed.
        if (answers.empty())
            return nullptr;
        Json answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class RuntimeTest : public ::testing::Test {
protected:
    RuntimeTest()
        : runtime(generate_host_context(fixture_asset_table()), shell, dialogs,
                  [this](const std::string& event, const Json& payload) {
                      page_events.emplace_back(event, payload);
                  }) {
        // Set after the Runtime is built but before any test calls setup, which opens the database
        // below this folder. The variable belongs to the whole process, so each test points it at
        // its own folder again.
        setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    }

    // Makes one call and waits for its answer. The defaults describe a call without arguments or
    // raw bytes from the app's own page.
    Answer call(const std::string& cmd, Json args = Json::object(), std::string bytes = "",
                CallSource source = CallSource::app_page()) {
        std::optional<Answer> answer;
        runtime.call(PageCall{cmd, std::move(args), std::move(bytes)}, source,
                     [&](Answer a) { answer = std::move(a); });
        // The reply may come from a task and writes to a local variable by reference, so every
        // task has to end before this function returns.
        shell.join_tasks();
        EXPECT_TRUE(answer.has_value()) << cmd;
        return answer.value_or(Answer{false, "no answer"});
    }

    // A failed ASSERT here leaves only this helper, not the test that called it, so the later
    // checks of that test still run and may fail too.
    void setup() {
        auto result = runtime.setup(std::make_unique<testing::MemoryCredentialStore>());
        ASSERT_FALSE(result.is_error()) << result.error();
    }

    // Members are destroyed in reverse order. The runtime is given the shell and the dialogs, and
    // its callback writes to page_events, so it has to stay last to be gone before them.
    testing::TempDir dir;
    testing::FakeShell shell;
    ScriptedDialogs dialogs;
    std::vector<std::pair<std::string, Json>> page_events;
    Runtime runtime;
};

std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(RuntimeTest, ChecksPluginCommandsAndPassesPlainNames) {
    setup();
    CallSource other_window{"settings", "settings", acl::CallOrigin::local()};
    // Carries the same names as the app's page and differs in its origin, so the origin alone has
    // to get it refused.
    CallSource remote{"main", "main", acl::CallOrigin::remote("https://evil.example/")};
    CallSource app = CallSource::app_page();
    struct Case {
        const char* cmd;
        CallSource source;
        const char* error;
    } cases[] = {
        {"plugin:fs|read", app, "Command plugin:fs|read not allowed by ACL"},
        {"plugin:store|clear", app, "Command plugin:store|clear not allowed by ACL"},
        {"plugin:Dialog|save", app, "Command plugin:Dialog|save not allowed by ACL"},
        {"plugin:dialog|save", other_window, "Command plugin:dialog|save not allowed by ACL"},
        {"plugin:dialog|save", remote, "Command plugin:dialog|save not allowed by ACL"},
        {"plugin:process|exit", app, "Command plugin:process|exit not allowed by ACL"},
        {"plugin:", app, "Command plugin: not allowed by ACL"},
        // Admitted, but no plugin serves it.
        {"plugin:fs|read_dir", app, "Command read_dir not found"},
        {"plugin:store|load", app, "Command load not found"},
        // Plain names reach the dispatcher without any check, from the app's page only.
        {"no_such_command", app, "Command no_such_command not found"},
        {"Get_Scenes", app, "Command Get_Scenes not found"},
        {"get_manuscripts", remote, "calls are accepted only from the app's page"},
        {"no_such_command", remote, "calls are accepted only from the app's page"},
    };
    // The error text shows which check refused the call. A remote page gets the ACL's text for a
    // plugin command but the text about the app's page for a plain name, even for one that does
    // not exist, so the source is checked before the name is looked up. A command that passes the
    // ACL but has no handler is reported without its plugin prefix.
    for (const auto& c : cases) {
        Answer answer = call(c.cmd, Json::object(), "", c.source);
        EXPECT_FALSE(answer.ok) << c.cmd;
        EXPECT_EQ(answer.value, c.error) << c.cmd;
    }
}

TEST_F(RuntimeTest, ACommandBeforeTheSetupHookWaitsForIt) {
    std::vector<Answer> answers;
    runtime.call(PageCall{"get_manuscripts", Json::object(), ""}, CallSource::app_page(),
                 [&](Answer a) { answers.push_back(std::move(a)); });
    runtime.call(PageCall{"no_such_command", Json::object(), ""}, CallSource::app_page(),
                 [&](Answer a) { answers.push_back(std::move(a)); });
    // Even the unknown name gets no answer yet, so nothing is dispatched before setup, not even to
    // be refused.
    EXPECT_TRUE(answers.empty());
    setup();
    shell.join_tasks();
    // Stops the test on a wrong count, since the next lines index the list.
    ASSERT_EQ(answers.size(), 2u);
    // The command ran against the prepared states (nobody is signed in).
    EXPECT_EQ(answers[0].value, "Not authenticated");
    EXPECT_EQ(answers[1].value, "Command no_such_command not found");
}

TEST_F(RuntimeTest, OnlyTheSaveDialogsPathBecomesWritable) {
    setup();
    std::string saved = (dir.path() / "report.pdf").string();
    std::string sibling = (dir.path() / "other.pdf").string();
    std::string source = (dir.path() / "novel.docx").string();

    // A path picked in the open dialog can be read by the importers but gives no right to write,
    // so the write to the same path is refused.
    dialogs.answers = {Json(source)};
    Answer opened = call("plugin:dialog|open", {{"options", {{"multiple", false}}}});
    EXPECT_EQ(opened.value, source);
    Answer refused = call("plugin:fs|write_file", {{"path", source}}, "x");
    EXPECT_EQ(refused.value, "forbidden path: " + source);

    // A dismissed save dialog answers null and grants nothing, so the path is still forbidden
    // afterwards.
    dialogs.answers = {nullptr};
    EXPECT_EQ(call("plugin:dialog|save", Json::object()).value, nullptr);
    EXPECT_EQ(call("plugin:fs|write_file", {{"path", saved}}, "x").value,
              "forbidden path: " + saved);

    dialogs.answers = {Json(saved)};
    EXPECT_EQ(call("plugin:dialog|save", {{"options", Json::object()}}).value, saved);
    // The explicit length of 6 keeps the zero byte and the "x" after it; built from the literal
    // alone the string would end after "%PDF". Reading it back shows that raw bytes are not cut at
    // a zero.
    Answer written = call("plugin:fs|write_file", {{"path", saved}}, std::string("%PDF\0x", 6));
    EXPECT_TRUE(written.ok) << written.value;
    EXPECT_EQ(read(saved), std::string("%PDF\0x", 6));
    // The grant covers the one chosen file, not its folder.
    EXPECT_EQ(call("plugin:fs|write_file", {{"path", sibling}}, "x").value,
              "forbidden path: " + sibling);
    // Normalised, this would be the granted report.pdf. It is refused all the same, so spelling a
    // granted path with ".." does not carry the grant over.
    std::string dotted = (dir.path() / "sub" / ".." / "report.pdf").string();
    EXPECT_EQ(call("plugin:fs|write_file", {{"path", dotted}}, "y").value,
              "forbidden path: " + dotted);
    EXPECT_EQ(call("plugin:fs|write_file", {{"path", "report.pdf"}}, "x").value,
              "forbidden path: report.pdf");

    // Removing needs the same grant as writing, and the grant outlives the file: the second call
    // fails with the system's "No such file" and not with "forbidden path".
    EXPECT_TRUE(call("plugin:fs|remove", {{"path", saved}}).ok);
    EXPECT_FALSE(std::filesystem::exists(saved));
    Answer again = call("plugin:fs|remove", {{"path", saved}});
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.value, "failed to remove path: " + saved +
                               " with error: No such file or directory (os "
                               "error 2)");
    EXPECT_EQ(call("plugin:fs|remove", {{"path", sibling}}).value, "forbidden path: " + sibling);
}

// A disk that fills up during an export (a file-size limit stands in for it): the write fails
// with the system's reason, the older report stays as it was and nothing is left beside it.
TEST_F(RuntimeTest, AFailedReportWriteKeepsTheOldReport) {
    setup();
    std::filesystem::path folder = dir.path() / "reports";
    std::filesystem::create_directory(folder);
    std::string saved = (folder / "report.pdf").string();
    { std::ofstream(saved) << "%PDF old"; }
    dialogs.answers = {Json(saved)};
    // Only here to grant the path; without it the write below would be refused before it touched
    // the disk.
    call("plugin:dialog|save", Json::object());

    struct rlimit before {};
    getrlimit(RLIMIT_FSIZE, &before);
    struct rlimit small = before;
    // Only the soft limit is lowered, so the process may raise it again afterwards. 4096 bytes is
    // far below the 100,000 written, so the write breaks off partway.
    small.rlim_cur = 4096;
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with EFBIG, the error 27 expected below.
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    Answer failed = call("plugin:fs|write_file", {{"path", saved}}, std::string(100'000, 'x'));
    // The limit holds for the whole process, so it is lifted before anything else is written, test
    // output included.
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, SIG_DFL);

    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.value, "failed to write file at path: " + saved +
                                " with error: File too large (os error 27)");
    EXPECT_EQ(read(saved), "%PDF old");
    std::vector<std::string> names;
    // Listing the folder catches a temporary file under whatever name it may have.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"report.pdf"});

    // The failed write did not use up the grant, so a retry needs no new dialog.
    Answer written = call("plugin:fs|write_file", {{"path", saved}}, "%PDF new");
    EXPECT_TRUE(written.ok) << written.value;
    EXPECT_EQ(read(saved), "%PDF new");
}

TEST_F(RuntimeTest, AScrivenerIndexPickedInTheOpenDialogStandsForItsProject) {
    setup();
    struct Case {
        Json picked;
        Json answered;
    } cases[] = {
        {"/home/w/Novel.scriv/Novel.scrivx", "/home/w/Novel.scriv"},
        {"/home/w/Novel/Novel.scrivx", "/home/w/Novel/Novel.scrivx"},
        {"/home/w/Novel.scriv/notes.docx", "/home/w/Novel.scriv/notes.docx"},
        {Json::array({"/a/B.scriv/B.scrivx", "/a/c.docx"}),
         Json::array({"/a/B.scriv", "/a/c.docx"})},
        {nullptr, nullptr},
    };
    // The answer becomes the parent folder only when the picked file ends in .scrivx and that
    // folder ends in .scriv; "/home/w/Novel/Novel.scrivx" misses the second condition and stays. A
    // multiple selection is mapped item by item, and a dismissed dialog stays null.
    for (const auto& c : cases) {
        dialogs.answers = {c.picked};
        EXPECT_EQ(call("plugin:dialog|open", Json::object()).value, c.answered) << c.picked;
    }
}

TEST_F(RuntimeTest, ConfirmAnswersTheUsersChoice) {
    setup();
    // Used up in order by the five confirm and ask calls below, so adding or moving a call shifts
    // every later answer. The two strings stand for a dialog reply that is not a boolean.
    dialogs.answers = {true, false, Json("yes"), false, Json("no")};
    EXPECT_EQ(call("plugin:dialog|confirm", {{"message", "Delete?"}}).value, true);
    EXPECT_EQ(call("plugin:dialog|confirm", {{"message", "Delete?"}}).value, false);
    // "yes" makes the call fail instead of counting as agreement, so a malformed reply can never
    // confirm a deletion.
    EXPECT_FALSE(call("plugin:dialog|confirm", {{"message", "Delete?"}}).ok);
    // Ask is a confirm with other buttons.
    EXPECT_EQ(call("plugin:dialog|ask", {{"message", "Leave?"}}).value, false);
    EXPECT_FALSE(call("plugin:dialog|ask", {{"message", "Leave?"}}).ok);
    EXPECT_TRUE(call("plugin:dialog|message", {{"message", "Hi"}}).ok);
}

TEST_F(RuntimeTest, OpensOnlyUrlsOfTheOpenersScope) {
    setup();
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://checkout.example/session/1", true},
        {"http://localhost:9742/", true},
        {"mailto:help@quorvel.example", true},
        {"tel:+441234", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"HTTPS://x.example", false},
        {"ftp://x.example", false},
        {"", false},
    };
    for (const auto& c : cases) {
        Answer answer = call("plugin:opener|open_url", {{"url", c.url}});
        EXPECT_EQ(answer.ok, c.opens) << c.url;
        if (!c.opens) {
            // The refused address is repeated as it came; for the empty one the message simply
            // ends after "url ".
            EXPECT_EQ(answer.value, std::string("Not allowed to open url ") + c.url);
        }
    }
    // The address alone would be allowed; it is the request for a particular program that makes
    // the call fail.
    EXPECT_FALSE(call("plugin:opener|open_url", {{"url", "https://x"}, {"with", "sh"}}).ok);
    EXPECT_EQ(
        shell.opened_urls(),
        (std::vector<std::string>{"https://checkout.example/session/1", "http://localhost:9742/",
                                  "mailto:help@quorvel.example", "tel:+441234"}));
}

TEST_F(RuntimeTest, PageReceivesOnlyWhatItListensTo) {
    setup();
    // An event without a listener is dropped, not stored: after the listen call below only the
    // second emit arrives.
    runtime.emit("payment-success", nullptr);
    EXPECT_TRUE(page_events.empty());
    // The answer's value is the listener's id, which unlisten needs later together with the event
    // name.
    Answer id = call("plugin:event|listen",
                     {{"event", "payment-success"}, {"target", {{"kind", "Any"}}}, {"handler", 3}});
    ASSERT_TRUE(id.ok);
    runtime.emit("payment-success", nullptr);
    runtime.emit("payment-cancel", nullptr);
    ASSERT_EQ(page_events.size(), 1u);
    EXPECT_EQ(page_events[0].first, "payment-success");
    EXPECT_TRUE(
        call("plugin:event|unlisten", {{"event", "payment-success"}, {"eventId", id.value}}).ok);
    runtime.emit("payment-success", nullptr);
    EXPECT_EQ(page_events.size(), 1u);
    // Event names are checked, and one with a space and an exclamation mark is refused when the
    // page tries to listen.
    EXPECT_FALSE(call("plugin:event|listen", {{"event", "bad name!"}}).ok);
}

TEST_F(RuntimeTest, AnEventWhosePayloadIsNotUtf8StillReachesThePage) {
    setup();
    ASSERT_TRUE(call("plugin:event|listen", {{"event", "import-progress"}}).ok);
    // The byte \xe4 followed by a dot is not valid UTF-8. The page callback gets the payload as a
    // Json value with that byte untouched, while subscribers that take text get it replaced.
    Json payload = {{"file", "Kapitel \xe4.docx"}, {"done", 1}};
    runtime.emit("import-progress", payload);
    ASSERT_EQ(page_events.size(), 1u);
    EXPECT_EQ(page_events[0].first, "import-progress");
    EXPECT_EQ(page_events[0].second, payload);
}

TEST(EventBus, SubscribersGetTheTextWithInvalidBytesReplaced) {
    std::vector<std::string> delivered;
    EventBus bus([](const std::string&, const Json&) {});
    bus.subscribe("deep-link://new-url",
                  [&](const std::string& text) { delivered.push_back(text); });
    // Subscribers receive the payload as compact JSON text. The byte \xff can never occur in UTF-8
    // and becomes the three bytes of U+FFFD; the address after it is unaffected.
    bus.emit("deep-link://new-url", Json::array({"quorvel://x\xff", "quorvel://y"}));
    EXPECT_EQ(delivered,
              (std::vector<std::string>{"[\"quorvel://x\xef\xbf\xbd\",\"quorvel://y\"]"}));
}

TEST_F(RuntimeTest, APageCannotFakeADeepLink) {
    setup();
    Answer sent =
        call("plugin:event|emit", {{"event", "deep-link://new-url"},
                                   {"payload", Json::array({"quorvel://payment-success"})}});
    // The page's emit is accepted, so the call succeeds, yet no payment event follows as it would
    // for an address handed to receive_urls.
    EXPECT_TRUE(sent.ok);
    shell.join_tasks();
    EXPECT_TRUE(shell.events().empty());
}

TEST_F(RuntimeTest, DeepLinksWaitForTheSetupHookAndTheListeningPage) {
    // Takes a whole argument list and keeps just the quorvel address; the flag and the https
    // address are missing from what get_current returns below.
    runtime.receive_urls({"--flag", "quorvel://payment-cancel", "https://elsewhere"});
    EXPECT_TRUE(shell.events().empty());
    setup();
    // Setup alone is not enough: the event would be lost on a page that has not started to listen.
    EXPECT_TRUE(shell.events().empty());
    // The first listen call releases the waiting link.
    EXPECT_TRUE(call("plugin:event|listen", {{"event", "payment-cancel"}}).ok);
    auto events = shell.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "payment-cancel");
    EXPECT_EQ(call("plugin:deep-link|get_current").value,
              Json::array({"quorvel://payment-cancel"}));

    runtime.receive_urls({"QUORVEL://payment-success"});  // scheme matched, prefix not
    runtime.receive_urls({"quorvel://payment-success"});
    events = shell.events();
    // Two events after three links in total: the upper-case one raised none. With the page
    // listening, the new link is delivered at once.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].first, "payment-success");
}

TEST_F(RuntimeTest, AGarbageDatabaseFailsTheSetupHook) {
    // An output stream does not create folders, so the data folder has to exist before the file is
    // written.
    std::filesystem::create_directories(dir.path() / "com.quorvel.desktop");
    // The stream is a temporary and closes at the end of the statement, so all 4096 bytes are in
    // the file before setup opens it.
    std::ofstream(dir.path() / "com.quorvel.desktop" / "quorvel.db") << std::string(4096, 'g');
    // Calls the runtime directly because the fixture's setup helper treats an error as a test
    // failure.
    auto result = runtime.setup(std::make_unique<testing::MemoryCredentialStore>());
    ASSERT_TRUE(result.is_error());
    EXPECT_EQ(setup_failure_message(result.error()),
              "Failed to setup app: error encountered during setup hook: file is not a database");
}

// A shell whose worker threads have run out once `exhausted` is set; earlier tasks are dropped.
class ShellWithoutThreads final : public Shell {
public:
    void emit(const std::string&, const Json&) override {}
    void focus_main_window() override {}
    Result<void> open_url(const std::string&) override { return {}; }
    // Throws the exception std::thread raises when the system has no thread left, so the runtime
    // meets it inside its own call to spawn.
    void spawn(std::function<void()>) override {
        if (exhausted)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "thread");
    }
    bool exhausted = false;
};

TEST(RuntimeReply, ACallWhoseTaskCannotStartIsStillAnsweredOnce) {
    testing::TempDir dir;
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    ShellWithoutThreads shell;
    ScriptedDialogs dialogs;
    Runtime runtime(generate_host_context(fixture_asset_table()), shell, dialogs,
                    [](const std::string&, const Json&) {});
    ASSERT_FALSE(runtime.setup(std::make_unique<testing::MemoryCredentialStore>()).is_error());
    // Set only after setup, so that a task started there is dropped quietly and does not throw.
    shell.exhausted = true;
    std::vector<Answer> answers;
    runtime.call(PageCall{"get_credit_balance", {{"accessToken", "t"}, {"email", nullptr}}, ""},
                 CallSource::app_page(), [&](Answer a) { answers.push_back(std::move(a)); });
    // No task ever runs, so the answer must have been given before call returned. The count also
    // catches a second reply, for instance one from the error path on top of a normal one.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].ok);
    // Only the start is compared, because the text after "thread" comes from the standard library.
    EXPECT_TRUE(answers[0].value.get<std::string>().starts_with("internal error: thread"))
        << answers[0].value;
}

}  // namespace
}  // namespace quorvel::shell
