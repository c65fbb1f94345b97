// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The private working folder of this running program, and the files that
// must not outlive it.
//
// Copies of the user's photos, songs and videos live in one folder per
// process, made with mkdtemp (mode 0700, so no other user can read or plant
// anything in it) under $XDG_RUNTIME_DIR when that has room, else $TMPDIR or
// /tmp. It is removed when the program ends: at a normal exit, and on SIGINT,
// SIGTERM or SIGHUP once watchExitSignals() runs. Folders left by programs
// that died without cleaning up (kill -9, a crash) are removed by the next
// program of the same user that makes its folder: each folder holds a lock
// file with its owner's pid, locked for as long as the owner lives.

#include <filesystem>

#include "base/result.h"

namespace sorvida {

namespace WorkFolder {

// The folder, made on the first call (thread-safe). An error names where it
// looked when no folder could be made there.
Result<std::filesystem::path> path();

// A new file name inside the folder: `prefix` + a fresh UUID + `extension`
// (which includes its dot, or is empty). The file is not created.
Result<std::filesystem::path> newName(std::string_view prefix, std::string_view extension);

// Removes the folder and everything in it, if it was made. The next path()
// makes a fresh one.
void remove();

// Removes the working folders under `base` that belong to this user and
// whose program is gone. Runs on its own when path() first makes a folder;
// open for tests.
void removeStale(const std::filesystem::path& base);

// The name every working folder starts with, followed by six random characters.
inline constexpr std::string_view kPrefix = "sorvida-";

}  // namespace WorkFolder

// Files being written (a video's hidden temporary, a PNG's) that must be
// removed if the program is stopped by a signal before they are finished.
// Thread-safe.
namespace PendingFiles {
void add(const std::filesystem::path& file);
void forget(const std::filesystem::path& file);
}  // namespace PendingFiles

// Catches SIGINT, SIGTERM and SIGHUP and starts a thread that waits for
// them: on one, it removes the pending files and the working folder, then
// ends the program as the signal would have. SIGPIPE is caught and does
// nothing, so a write to a closed pipe fails (EPIPE) and is reported. No
// signal is blocked or ignored, so processes the program starts begin with
// the default mask and actions. Call first thing in main(), before any other
// thread exists.
void watchExitSignals();

}  // namespace sorvida
