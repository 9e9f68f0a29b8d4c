// Keeping the "manuscripts" folder in step with the database across crashes.
//
// What holds after every start: each manuscript row's copy is in the folder, and each copy in the
// folder has its row. The writers keep it so:
// - The import copies the source under a staging name ("<id>.<format>.importing"), writes its
//   rows, renames the copy to its final name and only then commits. Killed before the commit,
//   it leaves a staged or final copy without a row; killed after it, both are there.
// - The delete commits the removal of the rows first and removes the copy after it. Killed in
//   between, it leaves a copy without a row.
// At start-up the folder is brought back in step: a copy (staged or final) without a row is
// removed, and a staged copy whose row exists while its final name does not (a rename that a
// power cut lost after the commit) is renamed into place. Only entries named like copies
// ("<uuid>.docx", "<uuid>.scriv", and those with the staging suffix) are ever touched.
//
// Another instance may be running on the same data folder, half-way through an import, so the
// clean-up runs only when this process is alone: every instance holds a shared lock on
// "manuscripts.lock" in the data folder for as long as it runs, and the clean-up needs the lock
// exclusively.
#pragma once

#include <filesystem>

#include "db/database.hpp"
#include "util/file_descriptor.hpp"
#include "util/result.hpp"

namespace quorvel::commands {

// The name a copy is written under until its rows are committed.
std::filesystem::path staging_path(const std::filesystem::path& copy_path);

// Removes the copies without rows and completes the renames a crash lost; a row whose copy is
// missing is reported on standard error and left alone.
Result<void> reconcile_stored_copies(db::Database& database, const std::filesystem::path& data_dir);

// This process's share of the "manuscripts" folder: the open lock file, released when it closes.
struct CopiesLease {
    FileDescriptor lock_file;
};

// Takes the lease for the life of the process and, when no other instance holds one, first
// reconciles the folder with the database. Problems are written to standard error; they never
// stop the start.
CopiesLease take_copies_lease(db::DbState& db, const std::filesystem::path& data_dir);

}  // namespace quorvel::commands
