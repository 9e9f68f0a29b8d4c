/*
 * Fills a library's manuscripts folder with copies in different states and checks what start-up
 * recovery leaves behind. The fixture opens a library, inserts two rows and writes files that
 * match a row, match none or are no copies. The first two tests call reconcile_stored_copies
 * directly with a locked database; the last goes through take_copies_lease, where holding a lease
 * decides whether the clean-up runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/setup.hpp"
#include "commands/stored_copy_recovery.hpp"
#include "support/library_rows.hpp"
#include "support/temp_dir.hpp"

namespace quorvel::commands {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The three ids stand for the three states: a row with its copy, copies without a row, and a row
// whose copy still has its ".importing" name. Their first characters, 0, 7 and 1, fix the order of
// the sorted listings below.
constexpr const char* KEPT_ID = "0b6a1f0e-3c1d-4e5f-8a9b-0c1d2e3f4a5b";
constexpr const char* LOST_ID = "7f3e2d1c-0b9a-4876-9543-210fedcba987";
constexpr const char* STAGED_ID = "11111111-2222-4333-8444-555555555555";

void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no set order, so they are sorted by bytes before being
    // compared with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

class StoredCopyRecovery : public ::testing::Test {
protected:
    StoredCopyRecovery() : data(dir.path() / "data"), db(MUST(app::open_library(data))) {
        testing::run_sql(
            *db, std::string("INSERT INTO manuscripts (id, title, file_format) VALUES ") + "('" +
                     KEPT_ID + "', 'Kept', 'docx'), ('" + STAGED_ID + "', 'Staged', 'scriv')");
        // Copies with rows, copies without, a staged copy whose rename was lost, and entries
        // that are not copies at all.
        write(folder() / (std::string(KEPT_ID) + ".docx"), "kept");
        write(folder() / (std::string(LOST_ID) + ".docx"), "no row");
        write(folder() / (std::string(LOST_ID) + ".scriv.importing") / "Files" / "x.rtf", "staged");
        write(folder() / (std::string(STAGED_ID) + ".scriv.importing") / "Novel.scrivx", "<x/>");
        write(folder() / (std::string(KEPT_ID) + ".txt"), "not a format");
        write(folder() / "notes.txt", "mine");
        write(folder() / (std::string(LOST_ID) + ".DOCX"), "not a copy name");
    }

    fs::path folder() const { return data / "manuscripts"; }

    // Members are initialised in this order: data needs dir, and opening db needs data.
    // Destruction runs backwards, so the library closes while its folder is still there.
    TempDir dir;
    fs::path data;
    std::unique_ptr<db::DbState> db;
};

TEST_F(StoredCopyRecovery, CopiesWithoutRowsGoAndLostRenamesAreCompleted) {
    auto database = MUST(db->lock());
    ASSERT_FALSE(reconcile_stored_copies(*database, data).is_error());
    // Both entries of the lost id with exact copy names are gone, the staged one included, and the
    // staged project with a row has its final name. The .txt, .DOCX and notes files were left
    // alone.
    EXPECT_EQ(entries(folder()),
              (std::vector<std::string>{
                  std::string(KEPT_ID) + ".docx", std::string(KEPT_ID) + ".txt",
                  std::string(STAGED_ID) + ".scriv", std::string(LOST_ID) + ".DOCX", "notes.txt"}));
    EXPECT_TRUE(fs::exists(folder() / (std::string(STAGED_ID) + ".scriv") / "Novel.scrivx"));
    // Nothing to reconcile in a library that never imported anything.
    TempDir empty;
    auto fresh = MUST(app::open_library(empty.path()));
    auto fresh_database = MUST(fresh->lock());
    EXPECT_FALSE(reconcile_stored_copies(*fresh_database, empty.path()).is_error());
}

// A row whose copy is gone (a disk that lost it) is reported and kept: its scenes, characters and
// results are still the writer's.
TEST_F(StoredCopyRecovery, ARowWithoutItsCopyIsReportedAndKept) {
    fs::remove(folder() / (std::string(KEPT_ID) + ".docx"));
    auto database = MUST(db->lock());
    ::testing::internal::CaptureStderr();
    ASSERT_FALSE(reconcile_stored_copies(*database, data).is_error());
    std::string report = ::testing::internal::GetCapturedStderr();
    // The whole output is compared, so a second line would fail the test. The staged row must not
    // be reported, although its copy had no final name when the call began.
    EXPECT_EQ(report, "Stored copy missing for manuscript " + std::string(KEPT_ID) + ": " +
                          (folder() / (std::string(KEPT_ID) + ".docx")).string() + "\n");
    EXPECT_EQ(testing::text_rows(*database, "SELECT title FROM manuscripts ORDER BY title"),
              (std::vector<std::string>{"Kept", "Staged"}));
}

TEST_F(StoredCopyRecovery, OnlyAnInstanceThatIsAloneCleansUp) {
    fs::path lost = folder() / (std::string(LOST_ID) + ".docx");
    {
        // No other lease is held yet, so taking this one removes the copy without a row.
        CopiesLease running = take_copies_lease(*db, data);
        EXPECT_FALSE(fs::exists(lost));
        // A second instance starts while the first one may be importing.
        write(lost, "being imported by the first instance");
        // The first lease is still held, so the same kind of file survives this time. Cleaning up
        // here would delete a copy whose row the first instance has not written yet.
        CopiesLease second = take_copies_lease(*db, data);
        EXPECT_TRUE(fs::exists(lost));
    }
    // The inner block has ended and released both leases, so this one is alone again and the file
    // goes.
    CopiesLease alone = take_copies_lease(*db, data);
    EXPECT_FALSE(fs::exists(lost));
}

}  // namespace
}  // namespace quorvel::commands
