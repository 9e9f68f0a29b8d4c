// Killing this process at a chosen step: the N-th call that changes a file (opening for writing
// or creating, writing, syncing, truncating, linking, renaming, removing, making a folder),
// counted from arm_kill_switch(). The calls are caught by wrappers around the C library's
// functions, so SQLite, the C++ file-system library and the program's own code are all stopped
// exactly where they stand. Only the crash_import program links this; it must export its symbols
// (ENABLE_EXPORTS) so that the shared libraries call the wrappers.
#pragma once

namespace quorvel::testing {

// Counts from now on; the `kill_at`-th call (1 for the first) is never made: SIGKILL comes
// first. 0 only counts.
void arm_kill_switch(long kill_at);

// The number of calls counted since arm_kill_switch; counting stops.
long disarm_kill_switch();

// From now on an open of an unnamed file (O_TMPFILE) fails as on a file system without them.
void refuse_unnamed_files();

}  // namespace quorvel::testing
