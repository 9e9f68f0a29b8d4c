// Killing this process at a chosen step: the N-th call that changes a file (opening for writing
// or creating, writing, syncing, truncating, linking, renaming, removing, making a folder),
// counted from arm_kill_switch(). The calls are caught by wrappers around the C library's
// functions, so SQLite, the C++ file-system library and the program's own code are all stopped
// exactly where they stand. The same wrappers refuse, on request, what some file systems and
// kernels refuse and none here does. A program that links this must export its symbols
// (ENABLE_EXPORTS) for the shared libraries to call the wrappers too; its own code calls them
// either way.
#pragma once

namespace quorvel::testing {

// Counts from now on; the `kill_at`-th call (1 for the first) is never made: SIGKILL comes
// first. 0 only counts.
void arm_kill_switch(long kill_at);

// The number of calls counted since arm_kill_switch; counting stops.
long disarm_kill_switch();

// What the calls answer from now on where the machine refuses them.
struct Refusals {
    bool unnamed_files = false;        // O_TMPFILE opens: EOPNOTSUPP, as on file systems without
    bool links_by_descriptor = false;  // linkat(AT_EMPTY_PATH): ENOENT, as before Linux 6.10 for
                                       // a process without CAP_DAC_READ_SEARCH
    int chmod = 0;                     // fchmod's errno: EPERM on FAT, ENOTSUP on many FUSE mounts
    int folder_flush = 0;              // fsync of a folder's errno (a failing disk: EIO)
};
void refuse(const Refusals& refusals);

}  // namespace quorvel::testing
