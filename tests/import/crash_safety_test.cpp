// Killing a real import, delete, analysis run or report write at every step where it changes a
// file, then starting again: afterwards every manuscript row has its copy and every copy has its
// row, a paid result is stored or its job kept, and a report is the old one or the new one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "app/setup.hpp"
#include "commands/stored_copy_recovery.hpp"
#include "fakes/fake_cloud.hpp"
#include "import/file_setups.hpp"
#include "support/fake_shell.hpp"
#include "support/library_rows.hpp"
#include "support/scrivener_project.hpp"
#include "support/temp_dir.hpp"
#include "support/zip_writer.hpp"
#include "util/json.hpp"

extern char** environ;

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;

struct CrashRun {
    bool killed = false;  // by SIGKILL, at the chosen step
    int exit_code = -1;
    long steps = 0;  // when it ran to the end
    std::string answer;
};

CrashRun run_crash_import(const fs::path& data_dir, const std::string& mode,
                          const std::string& target, long kill_at) {
    int out[2];
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string data = data_dir.string();
    std::string step = std::to_string(kill_at);
    const char* argv[] = {QUORVEL_CRASH_IMPORT, data.c_str(), mode.c_str(),
                          target.c_str(),       step.c_str(), nullptr};
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, QUORVEL_CRASH_IMPORT, &actions, nullptr,
                              const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    EXPECT_EQ(spawned, 0);
    std::string output;
    char buffer[4096];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(got));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);

    CrashRun run;
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::size_t line = output.find('\n');
    if (!run.killed && line != std::string::npos) {
        run.answer = output.substr(0, line);
        run.steps = std::stol(output.substr(line + 1));
    }
    return run;
}

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every file under `root` with its bytes; links and folders by name.
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    if (fs::is_regular_file(root)) {
        files[""] = read_bytes(root);
        return files;
    }
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string name = fs::relative(entry.path(), root).string();
        files[name] = entry.is_regular_file() ? read_bytes(entry.path()) : "/";
    }
    return files;
}

std::vector<std::string> folder_entries(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    return names;
}

// What the library holds after a start: the manuscript ids with their scene counts, and the
// entries of the "manuscripts" folder.
struct Library {
    std::vector<std::string> manuscripts;  // "<id> <format> <scenes>"
    std::vector<std::string> copies;
};

Library start_again(const fs::path& data_dir) {
    auto db = MUST(app::open_library(data_dir));
    { auto lease = commands::take_copies_lease(*db, data_dir); }
    Library library;
    library.manuscripts =
        text_rows(*db,
                  "SELECT id || ' ' || file_format || ' ' || (SELECT count(*) FROM scenes s WHERE "
                  "s.manuscript_id = m.id) FROM manuscripts m");
    library.copies = folder_entries(data_dir / "manuscripts");
    return library;
}

class CrashSafety : public ::testing::Test {
protected:
    // An empty library, copied for every run so that no run pays for creating the schema.
    CrashSafety() : empty_library(library_template.path() / "data") {
        MUST(app::open_library(empty_library));
    }

    fs::path fresh_library(const TempDir& dir, const fs::path& from) {
        fs::path data = dir.path() / "data";
        fs::copy(from, data, fs::copy_options::recursive);
        return data;
    }

    fs::path word_source() {
        fs::path path = sources.path() / "Harbour.docx";
        std::string body = word_paragraph({"Chapter 1"}, "Heading1") +
                           word_paragraph({"The rain fell when Marcus Hale came down."}) +
                           word_paragraph({"Scene 2"}) +
                           word_paragraph({"Later that night Marcus Hale said nothing."});
        write_file(path, make_docx(word_document(body)));
        return path;
    }

    fs::path project() {
        ScrivenerProjectSpec spec;
        spec.chapters = {{"One", {{"A", "then Marcus Hale came"}, {"B", "and Marcus Hale left"}}},
                         {"Two", {{"C", "with Nora Quill"}, {"D", "and Nora Quill"}}}};
        spec.characters = {{"Marcus Hale", "Role: detective"}};
        fs::path path = sources.path() / "Harbour.scriv";
        write_scrivener_project(path, spec);
        return path;
    }

    // Imports `source` killed at every step in turn. After each kill and a new start, the
    // library holds either nothing, or the whole manuscript with an exact copy of the source.
    // With `linked`, the data folder's "manuscripts" folder is a link to a folder beside it.
    void kill_every_import_step(const fs::path& source, const std::string& format,
                                std::size_t scenes, bool linked = false) {
        TempDir scratch;
        fs::path scratch_data = fresh_library(scratch, empty_library);
        if (linked)
            link_manuscripts(scratch, scratch_data);
        CrashRun full = run_crash_import(scratch_data, "import", source.string(), 0);
        ASSERT_EQ(full.exit_code, 0) << full.answer;
        ASSERT_GT(full.steps, 5);
        std::size_t committed = 0;
        for (long step = 1; step <= full.steps; ++step) {
            SCOPED_TRACE("killed at step " + std::to_string(step));
            TempDir dir;
            fs::path data = fresh_library(dir, empty_library);
            if (linked)
                link_manuscripts(dir, data);
            CrashRun run = run_crash_import(data, "import", source.string(), step);
            ASSERT_TRUE(run.killed) << run.answer;
            Library library = start_again(data);
            EXPECT_EQ(fs::is_symlink(data / "manuscripts"), linked);
            if (library.manuscripts.empty()) {
                EXPECT_TRUE(library.copies.empty()) << library.copies.front();
                continue;
            }
            ++committed;
            ASSERT_EQ(library.manuscripts.size(), 1u);
            std::string id = library.manuscripts[0].substr(0, 36);
            EXPECT_EQ(library.manuscripts[0], id + " " + format + " " + std::to_string(scenes));
            ASSERT_EQ(library.copies, std::vector<std::string>{id + "." + format});
            EXPECT_EQ(tree(data / "manuscripts" / library.copies[0]), tree(source));
        }
        // Some kills came after the commit (its own write, and what follows it).
        EXPECT_GT(committed, 0u);
    }

    static void link_manuscripts(const TempDir& dir, const fs::path& data) {
        fs::path store = dir.path() / "Store";
        if (fs::exists(data / "manuscripts"))
            fs::rename(data / "manuscripts", store);
        else
            fs::create_directory(store);
        fs::create_directory_symlink(store, data / "manuscripts");
    }

    TempDir sources;
    TempDir library_template;
    fs::path empty_library;
};

TEST_F(CrashSafety, AKilledWordImportLeavesAllOrNothing) {
    kill_every_import_step(word_source(), "docx", 2);
}

TEST_F(CrashSafety, AKilledScrivenerImportLeavesAllOrNothing) {
    kill_every_import_step(project(), "scriv", 4);
}

TEST_F(CrashSafety, AKilledImportIntoALinkedManuscriptsFolderLeavesAllOrNothing) {
    kill_every_import_step(word_source(), "docx", 2, true);
}

TEST_F(CrashSafety, AKilledDeleteLeavesTheManuscriptWholeOrGone) {
    fs::path source = project();
    TempDir prepared;
    fs::path imported_library = fresh_library(prepared, empty_library);
    CrashRun imported = run_crash_import(imported_library, "import", source.string(), 0);
    ASSERT_EQ(imported.exit_code, 0);
    std::string id = Json::parse(imported.answer)["id"];

    TempDir scratch;
    CrashRun full = run_crash_import(fresh_library(scratch, imported_library), "delete", id, 0);
    ASSERT_EQ(full.exit_code, 0) << full.answer;
    ASSERT_GT(full.steps, 5);
    for (long step = 1; step <= full.steps; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        TempDir dir;
        fs::path data = fresh_library(dir, imported_library);
        CrashRun run = run_crash_import(data, "delete", id, step);
        ASSERT_TRUE(run.killed) << run.answer;
        Library library = start_again(data);
        if (library.manuscripts.empty()) {
            EXPECT_TRUE(library.copies.empty()) << library.copies.front();
        } else {
            EXPECT_EQ(library.manuscripts, std::vector<std::string>{id + " scriv 4"});
            ASSERT_EQ(library.copies, std::vector<std::string>{id + ".scriv"});
            EXPECT_EQ(tree(data / "manuscripts" / (id + ".scriv")), tree(source));
        }
    }
}

// A run killed at every step where it changes a file, against a service that completes each job
// at once. After a new start and a new run of the same analysis: one stored result, no kept job,
// and once a job was kept, nothing submitted (or paid) again.
TEST_F(CrashSafety, AKilledAnalysisRunLosesNoPaidResult) {
    FakeCloud cloud(FakeCloud::Mode::Defaults);
    setenv("QUORVEL_TEST_API", cloud.base_url().c_str(), 1);
    TempDir prepared;
    fs::path imported_library = fresh_library(prepared, empty_library);
    CrashRun imported = run_crash_import(imported_library, "import", word_source().string(), 0);
    ASSERT_EQ(imported.exit_code, 0);
    std::string id = Json::parse(imported.answer)["id"];

    TempDir scratch;
    CrashRun full = run_crash_import(fresh_library(scratch, imported_library), "analyse", id, 0);
    ASSERT_EQ(full.exit_code, 0) << full.answer;
    std::size_t kept_after_kill = 0;
    for (long step = 1; step <= full.steps; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        TempDir dir;
        fs::path data = fresh_library(dir, imported_library);
        std::size_t submitted = cloud.requests("POST /v1/analysis").size();
        CrashRun run = run_crash_import(data, "analyse", id, step);
        bool paid = cloud.requests("POST /v1/analysis").size() > submitted;

        TestCore core(data);
        core.settings.api_base_url = cloud.base_url();
        core.context->cloud_timings.poll_interval = std::chrono::milliseconds(1);
        core.sign_in("alice");
        std::vector<std::string> kept = text_rows(*core.db, "SELECT job_id FROM analysis_jobs");
        std::vector<std::string> stored =
            text_rows(*core.db, "SELECT id FROM analysis_cache WHERE manuscript_id = '" + id + "'");
        kept_after_kill += !kept.empty();
        EXPECT_LE(kept.size() + stored.size(), 1u);

        submitted = cloud.requests("POST /v1/analysis").size();
        CallOutcome again = core.call("run_analysis", Json{{"manuscriptId", id}});
        ASSERT_TRUE(again.ok) << again.value;
        bool paid_again = cloud.requests("POST /v1/analysis").size() > submitted;
        if (!kept.empty() || !stored.empty()) {
            EXPECT_FALSE(paid_again);
        }
        if (!stored.empty()) {
            EXPECT_EQ(again.value["id"], stored[0]);
        }
        // A submission is only lost in the instant between the service's answer and the row.
        if (paid && kept.empty() && stored.empty() && run.killed) {
            EXPECT_TRUE(paid_again);
        }
        EXPECT_EQ(text_rows(*core.db, "SELECT id FROM analysis_cache").size(), 1u);
        EXPECT_TRUE(text_rows(*core.db, "SELECT job_id FROM analysis_jobs").empty());
    }
    EXPECT_GT(kept_after_kill, 0u);
    unsetenv("QUORVEL_TEST_API");
}

// A report write killed at every step, on each set-up: the file is always the old report or the
// new one, whole, with the old one's permission bits; a link at the target stays. Nothing is left
// beside it, but for the one kill between linking the new report under its short name and renaming
// it over the old one (a link cannot replace a file); a new report is linked at its own name. On
// a file system without unnamed files, a kill before the rename leaves the short-named file, which
// no one else may read before it is whole.
TEST_F(CrashSafety, AKilledReportWriteLeavesTheOldOrTheNewReport) {
    struct Case {
        const char* name;
        FileSetup setup;
        bool over;     // an older report is there
        bool unnamed;  // the file system makes unnamed files
    } cases[] = {
        {"plain folder, over a report", {}, true, true},
        {"plain folder, a new report", {}, false, true},
        {"linked folder", {.folder_link = true}, true, true},
        {"linked private file", {.file_link = true, .file_mode = 0600}, true, true},
        {"name of 255 bytes", {.name_bytes = 255}, true, true},
        {"new name of 255 bytes in a linked folder",
         {.folder_link = true, .name_bytes = 255},
         false,
         true},
        {"no unnamed files, over a private report", {.file_mode = 0600}, true, false},
        {"no unnamed files, a new name of 255 bytes", {.name_bytes = 255}, false, false},
    };
    const std::string old_report = "%PDF old report";
    const std::string new_report = "%PDF new report " + std::string(100'000, 'n');
    setenv("QUORVEL_TEST_BYTES", new_report.c_str(), 1);
    mode_t umask_before = umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.unnamed)
            unsetenv("QUORVEL_TEST_NO_UNNAMED_FILES");
        else
            setenv("QUORVEL_TEST_NO_UNNAMED_FILES", "1", 1);
        auto old = c.over ? std::optional(old_report) : std::nullopt;
        TempDir scratch;
        ReportPlace first = report_place(scratch.path(), c.setup, old);
        CrashRun full =
            run_crash_import(scratch.path() / "data", "write", first.target.string(), 0);
        ASSERT_EQ(full.exit_code, 0) << full.answer;
        EXPECT_EQ(read_bytes(first.file), new_report);
        EXPECT_EQ(entries(first.file.parent_path()),
                  std::vector<std::string>{first.file.filename().string()});
        ASSERT_GT(full.steps, 2);
        int left_beside = 0;
        for (long step = 1; step <= full.steps; ++step) {
            SCOPED_TRACE("killed at step " + std::to_string(step));
            TempDir dir;
            ReportPlace place = report_place(dir.path(), c.setup, old);
            CrashRun run =
                run_crash_import(dir.path() / "data", "write", place.target.string(), step);
            ASSERT_TRUE(run.killed) << run.answer;
            std::vector<std::string> names = entries(place.file.parent_path());
            mode_t report_mode = c.over ? c.setup.file_mode : 0644u;
            if (std::erase(names, place.file.filename().string()) > 0) {
                std::string now = read_bytes(place.file);
                EXPECT_TRUE(now == new_report || now == old) << now.size() << " bytes";
                EXPECT_EQ(mode_of(place.file), report_mode);
            } else {
                EXPECT_FALSE(c.over);
            }
            if (place.link) {
                EXPECT_EQ(fs::read_symlink(place.target), *place.link);
            }
            if (!names.empty()) {
                ++left_beside;
                ASSERT_EQ(names.size(), 1u);
                EXPECT_LE(names[0].size(), 13u) << names[0];
                std::string left = read_bytes(place.file.parent_path() / names[0]);
                EXPECT_TRUE(c.unnamed ? left == new_report : new_report.starts_with(left));
                // Private until it is whole and takes the report's bits.
                mode_t left_mode = mode_of(place.file.parent_path() / names[0]);
                EXPECT_TRUE(left_mode == 0600 || (left == new_report && left_mode == report_mode))
                    << std::oct << left_mode;
            }
        }
        if (c.unnamed) {
            EXPECT_EQ(left_beside, c.over ? 1 : 0);
        }
    }
    unsetenv("QUORVEL_TEST_NO_UNNAMED_FILES");
    umask(umask_before);
    unsetenv("QUORVEL_TEST_BYTES");
}

}  // namespace
}  // namespace quorvel::testing
