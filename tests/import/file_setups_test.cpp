// Saving a report and importing a manuscript on the set-ups a writer's machine has. Every row
// checks the reply (exact text), the bytes on disk, the permission bits, that a link stays a link
// and that no stray file is left in any folder involved. The rows run without the privilege to
// override permission bits, so that read-only places refuse as they do for a writer. A machine
// without /proc is a mount namespace of its own; what file systems and kernels refuse and none
// here does is refused by the kill switch's wrappers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "acl/grants.hpp"
#include "import/file_setups.hpp"
#include "import/kill_switch.hpp"
#include "shell/fs_plugin.hpp"
#include "support/fake_shell.hpp"
#include "support/library_rows.hpp"
#include "support/scrivener_project.hpp"
#include "support/temp_dir.hpp"
#include "support/zip_writer.hpp"
#include "util/file_descriptor.hpp"

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;

// This thread (and the threads it starts) without the capabilities that pass over permission
// bits, as a writer's process is; put back when the object goes.
class AsWriter {
public:
    AsWriter() {
        syscall(SYS_capget, &m_header, m_saved);
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
        syscall(SYS_capset, &m_header, lowered);
    }
    ~AsWriter() { syscall(SYS_capset, &m_header, m_saved); }
    AsWriter(const AsWriter&) = delete;
    AsWriter& operator=(const AsWriter&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
};

// A full disk, as a limit on the size of the files this process writes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_before);
        struct rlimit limit = m_before;
        limit.rlim_cur = bytes;
        signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_before);
        signal(SIGXFSZ, SIG_DFL);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit m_before {};
};

// What the calls of this process answer while they last, as a machine that refuses them does.
class Refusing {
public:
    explicit Refusing(const Refusals& refusals) { refuse(refusals); }
    ~Refusing() { refuse({}); }
    Refusing(const Refusing&) = delete;
    Refusing& operator=(const Refusing&) = delete;
};

// Runs `call` in a child process whose mount namespace has an empty file system over /proc, and
// gives back its reply; an error starting "cannot" when this process may not make one.
Result<Json> without_proc(const std::function<Result<Json>()>& call) {
    int ends[2];
    if (::pipe(ends) != 0)
        return Error(std::string("cannot make a pipe: ") + std::strerror(errno));
    pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        std::string report;
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
            report = std::string("Ecannot hide /proc: ") + std::strerror(errno);
        else if (::access("/proc/self/fd", F_OK) == 0)
            report = "Ecannot hide /proc: it is still there";
        else if (Result<Json> answer = call(); answer.is_error())
            report = "E" + answer.error();
        else
            report = "V" + answer.value().dump();
        (void)write_all(ends[1], report);
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(got));
    ::close(ends[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    if (report.empty())
        return Error("cannot run the child: no report");
    if (report[0] == 'E')
        return Error(report.substr(1));
    return Json::parse(report.substr(1));
}

enum class Operation { ExportOver, ExportNew, Import };

// How the writer's machine differs from this one for the row.
struct Machine {
    bool without_proc = false;  // exports only
    Refusals refusals{};
};

struct Row {
    const char* name;
    Operation operation;
    FileSetup setup;
    rlim_t file_limit = RLIM_INFINITY;
    // The reply of a failed call, "{path}" standing for the target; empty: the call succeeds.
    std::string failure;
    Machine machine{};
};

const std::string OLD_REPORT = "%PDF old report";
const std::string NEW_REPORT = "%PDF new report " + std::string(200'000, 'n');
const rlim_t FULL = 64 * 1024;  // smaller than what is written, larger than the library's commits

const std::string DENIED = "Permission denied (os error 13)";
const std::string TOO_LARGE = "File too large (os error 27)";
const std::string IO_ERROR = "Input/output error (os error 5)";
const std::string OPEN_FAILED = "failed to open file at path: {path} with error: ";
const std::string WRITE_FAILED = "failed to write file at path: {path} with error: ";
const std::string FLUSH_FAILED =
    "wrote file at path: {path} but failed to flush its folder with error: ";

Row works(const char* name, Operation operation, FileSetup setup) {
    return {name, operation, setup, RLIM_INFINITY, ""};
}

Row fails(const char* name, Operation operation, FileSetup setup, std::string failure,
          rlim_t file_limit = RLIM_INFINITY) {
    return {name, operation, setup, file_limit, std::move(failure)};
}

Row on(Machine machine, Row row) {
    row.machine = machine;
    return row;
}

// No /proc, and a kernel before 6.10, which lets only the privileged link by descriptor.
const Machine NO_PROC = {.without_proc = true, .refusals = {.links_by_descriptor = true}};
const Machine NO_UNNAMED_FILES = {.refusals = {.unnamed_files = true}};
const Machine FAT = {.refusals = {.unnamed_files = true, .chmod = EPERM}};
const Machine FUSE = {.refusals = {.chmod = ENOTSUP}};
const Machine FAILING_DISK = {.refusals = {.folder_flush = EIO}};

const Row ROWS[] = {
    works("PlainFolderOver", Operation::ExportOver, {}),
    works("PlainFolderNew", Operation::ExportNew, {}),
    works("PlainFolderImport", Operation::Import, {}),
    works("LinkedFolderOver", Operation::ExportOver, {.folder_link = true}),
    works("LinkedFolderNew", Operation::ExportNew, {.folder_link = true}),
    works("LinkedFolderImport", Operation::Import, {.folder_link = true}),
    works("LinkedFileOver", Operation::ExportOver, {.file_link = true, .file_mode = 0640}),
    works("DanglingLinkNew", Operation::ExportNew, {.file_link = true}),
    works("LinkedFileImport", Operation::Import, {.file_link = true}),
    works("LinkedManuscriptsImport", Operation::Import, {.manuscripts_link = true}),
    works("LongNameOver", Operation::ExportOver, {.name_bytes = 255}),
    works("LongNameNew", Operation::ExportNew, {.name_bytes = 255}),
    works("LongNameInLinkedFolder", Operation::ExportOver,
          {.folder_link = true, .name_bytes = 255}),
    works("LongNameImport", Operation::Import, {.name_bytes = 255}),
    works("PrivateTargetOver", Operation::ExportOver, {.file_mode = 0600}),
    works("PrivateLinkedTargetOver", Operation::ExportOver, {.file_link = true, .file_mode = 0600}),
    works("PrivateSourceImport", Operation::Import, {.file_mode = 0600}),
    fails("ReadOnlyTargetOver", Operation::ExportOver, {.file_mode = 0444}, OPEN_FAILED + DENIED),
    fails("ReadOnlyLinkedTargetOver", Operation::ExportOver, {.file_link = true, .file_mode = 0444},
          OPEN_FAILED + DENIED),
    fails("ReadOnlyFolderOver", Operation::ExportOver, {.folder_mode = 0555}, OPEN_FAILED + DENIED),
    fails("ReadOnlyFolderNew", Operation::ExportNew, {.folder_mode = 0555}, OPEN_FAILED + DENIED),
    fails("ReadOnlyManuscriptsImport", Operation::Import, {.folder_mode = 0555},
          "Permission denied"),
    fails("FullDiskOver", Operation::ExportOver, {}, WRITE_FAILED + TOO_LARGE, FULL),
    fails("FullDiskNew", Operation::ExportNew, {}, WRITE_FAILED + TOO_LARGE, FULL),
    fails("FullDiskThroughLinks", Operation::ExportOver, {.folder_link = true, .file_link = true},
          WRITE_FAILED + TOO_LARGE, FULL),
    fails("FullDiskImport", Operation::Import, {}, "File too large", FULL),
    fails("FullDiskLinkedManuscriptsImport", Operation::Import, {.manuscripts_link = true},
          "File too large", FULL),
    on(NO_PROC, works("NoProcOver", Operation::ExportOver, {.file_mode = 0640})),
    on(NO_PROC, works("NoProcNew", Operation::ExportNew, {})),
    on(NO_PROC, works("NoProcLinkedPrivateFileOver", Operation::ExportOver,
                      {.file_link = true, .file_mode = 0600})),
    on(NO_PROC, fails("NoProcFullDisk", Operation::ExportOver, {}, WRITE_FAILED + TOO_LARGE, FULL)),
    // A kernel from 6.10 on links by descriptor a file this process opened.
    on({.without_proc = true}, works("NoProcNewerKernelNew", Operation::ExportNew, {})),
    on(NO_UNNAMED_FILES, works("NoUnnamedFilesOver", Operation::ExportOver, {.file_mode = 0640})),
    on(NO_UNNAMED_FILES, works("NoUnnamedFilesNew", Operation::ExportNew, {})),
    on(FAT, works("FatOver", Operation::ExportOver, {.file_mode = 0640})),
    on(FAT, works("FatNew", Operation::ExportNew, {})),
    on(FAT, works("FatImport", Operation::Import, {})),
    on(FUSE, works("FuseOver", Operation::ExportOver, {.file_mode = 0600})),
    on(FUSE, works("FuseImport", Operation::Import, {.file_mode = 0640})),
    on(FAILING_DISK,
       fails("FolderFlushFailsOver", Operation::ExportOver, {}, FLUSH_FAILED + IO_ERROR)),
    on(FAILING_DISK, fails("FolderFlushFailsNew", Operation::ExportNew, {.folder_link = true},
                           FLUSH_FAILED + IO_ERROR)),
    on(FAILING_DISK, fails("FolderFlushFailsImport", Operation::Import, {}, "Input/output error")),
};

// The bits of the file a row leaves: the old file's (or the source's) where the file system
// keeps them. Where it keeps none, those the file was made with: a new file's usual ones, but
// for a file made private under a short name.
mode_t expected_mode(const Row& row) {
    bool over = row.operation != Operation::ExportNew;
    if (row.machine.refusals.chmod == 0)
        return over ? row.setup.file_mode : 0644;
    bool named = row.operation == Operation::Import || row.machine.refusals.unnamed_files;
    return named ? 0600 : 0644;
}

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

std::string with_path(std::string text, const std::string& path) {
    std::size_t at = text.find("{path}");
    return at == std::string::npos ? text : text.replace(at, 6, path);
}

class FileSetups : public ::testing::TestWithParam<Row> {
protected:
    FileSetups() { m_umask = ::umask(022); }
    ~FileSetups() override { ::umask(m_umask); }

    // Folders made read-only for the row are writable again, so that they can be removed.
    void restore(const fs::path& folder) { fs::permissions(folder, fs::perms::owner_all); }

    void export_row(const Row& row) {
        bool over = row.operation == Operation::ExportOver;
        ReportPlace place =
            report_place(dir.path(), row.setup, over ? std::optional(OLD_REPORT) : std::nullopt);
        std::string target = place.target.string();
        acl::AccessControlTables tables = acl::built_in_tables();
        acl::FsScope scope;
        (void)scope.allow_saved_file(target);
        Result<Json> written = [&] {
            AsWriter writer;
            FileSizeLimit limit(row.file_limit);
            Refusing refusing(row.machine.refusals);
            auto write = [&] {
                return shell::fs::write_file({tables, {}, scope}, Json{{"path", target}},
                                             NEW_REPORT);
            };
            return row.machine.without_proc ? without_proc(write) : write();
        }();
        restore(place.file.parent_path());
        if (written.is_error() && written.error().starts_with("cannot"))
            GTEST_SKIP() << written.error();

        if (row.failure.empty()) {
            EXPECT_FALSE(written.is_error()) << written.error();
        } else {
            ASSERT_TRUE(written.is_error());
            EXPECT_EQ(written.error(), with_path(row.failure, target));
        }
        // A failed folder flush comes after the new report is in place.
        bool replaced = row.failure.empty() || row.machine.refusals.folder_flush != 0;
        bool exists = replaced || over;
        EXPECT_EQ(read_file(place.file), replaced ? NEW_REPORT : exists ? OLD_REPORT : "");
        if (exists) {
            EXPECT_EQ(mode_of(place.file), replaced ? expected_mode(row) : row.setup.file_mode);
        }
        std::vector<std::string> expected;
        if (exists)
            expected.push_back(place.file.filename().string());
        EXPECT_EQ(entries(place.file.parent_path()), expected);
        if (place.link) {
            EXPECT_EQ(fs::read_symlink(place.target), *place.link);
            EXPECT_EQ(entries(place.target.parent_path()),
                      std::vector<std::string>{place.target.filename().string()});
        }
    }

    void import_row(const Row& row) {
        fs::path store = data_place(dir.path(), row.setup);
        fs::path sources = dir.path() / "sources";
        fs::create_directories(sources);
        fs::path folder = sources;
        if (row.setup.folder_link) {
            folder = dir.path() / "linked-sources";
            fs::create_directory_symlink(sources, folder);
        }
        std::string name =
            row.setup.name_bytes ? long_name(row.setup.name_bytes, ".docx") : "Harbour.docx";
        fs::path source = folder / name;
        fs::path source_file = sources / name;
        if (row.setup.file_link) {
            source_file = sources / "Actual.docx";
            fs::create_symlink("Actual.docx", sources / name);
        }
        // Stored uncompressed, so that the copy is larger than a full disk's limit.
        write_file(source_file,
                   make_docx(word_document(word_paragraph({"Chapter 1"}, "Heading1") +
                                           word_paragraph({std::string(100'000, 'a')})),
                             ZipMethod::Stored));
        fs::permissions(source_file, static_cast<fs::perms>(row.setup.file_mode));

        TestCore core(dir.path() / "data");
        core.sign_in("alice");
        CallOutcome imported = [&] {
            AsWriter writer;
            FileSizeLimit limit(row.file_limit);
            Refusing refusing(row.machine.refusals);
            return core.call("import_manuscript", Json{{"filePath", source.string()}});
        }();
        restore(store);
        EXPECT_EQ(fs::is_symlink(dir.path() / "data" / "manuscripts"), row.setup.manuscripts_link);

        if (!row.failure.empty()) {
            EXPECT_FALSE(imported.ok);
            EXPECT_EQ(imported.value, row.failure);
            EXPECT_EQ(entries(store), std::vector<std::string>{});
            EXPECT_EQ(text_rows(*core.db, "SELECT id FROM manuscripts"),
                      std::vector<std::string>{});
            return;
        }
        ASSERT_TRUE(imported.ok) << imported.value;
        std::string copy = imported.value["id"].get<std::string>() + ".docx";
        EXPECT_EQ(entries(store), std::vector<std::string>{copy});
        EXPECT_EQ(read_file(store / copy), read_file(source_file));
        EXPECT_EQ(mode_of(store / copy), expected_mode(row));

        // The delete takes the copy and nothing else, whatever the folder is reached through.
        CallOutcome deleted = core.call("delete_manuscript", Json{{"id", imported.value["id"]}});
        EXPECT_TRUE(deleted.ok) << deleted.value;
        EXPECT_EQ(entries(store), std::vector<std::string>{});
        EXPECT_EQ(fs::is_symlink(dir.path() / "data" / "manuscripts"), row.setup.manuscripts_link);
    }

    TempDir dir;

private:
    mode_t m_umask;
};

TEST_P(FileSetups, TheReplyTheBytesTheModeAndNoStrayFile) {
    const Row& row = GetParam();
    if (row.operation == Operation::Import)
        import_row(row);
    else
        export_row(row);
}

// A copy that holds links (put there by hand or by an older version) in a "manuscripts" folder
// that is itself a link: the delete removes the copy and the links, never what they point to.
TEST(FileSetupsDelete, RemovesOnlyTheCopyThroughALinkedManuscriptsFolder) {
    TempDir dir;
    fs::path store = data_place(dir.path(), {.manuscripts_link = true});
    fs::path project = dir.path() / "Harbour.scriv";
    write_scrivener_project(project, {"", {{"One", {{"A", "Marcus Hale came"}}}}, {}});
    fs::path outside = dir.path() / "Outside";
    fs::create_directories(outside / "inner");
    write_file(outside / "inner" / "keep.txt", "keep");
    TestCore core(dir.path() / "data");
    core.sign_in("alice");
    CallOutcome imported = core.call("import_manuscript", Json{{"filePath", project.string()}});
    ASSERT_TRUE(imported.ok) << imported.value;
    fs::path copy = store / (imported.value["id"].get<std::string>() + ".scriv");
    fs::create_directory_symlink(outside, copy / "folder-link");
    fs::create_symlink(outside / "inner" / "keep.txt", copy / "file-link");

    CallOutcome deleted = core.call("delete_manuscript", Json{{"id", imported.value["id"]}});
    EXPECT_TRUE(deleted.ok) << deleted.value;
    EXPECT_EQ(entries(store), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_symlink(dir.path() / "data" / "manuscripts"));
    EXPECT_EQ(read_file(outside / "inner" / "keep.txt"), "keep");
}

INSTANTIATE_TEST_SUITE_P(Rows, FileSetups, ::testing::ValuesIn(ROWS),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace quorvel::testing
