// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the whole process shares, set in one place. Library code never
// changes process-wide state (signal masks, malloc's tuning, the media
// libraries' logging and threads); each program's main calls initProcess()
// first, before any other thread exists.

namespace sorvida {

struct ProcessConfig {
    // SIGINT, SIGTERM and SIGHUP remove the working folder and the files
    // being written, then end the program as the signal would
    // (watchExitSignals, base/work_folder.h). The front ends want this; a
    // test program keeps the signals' default actions.
    bool cleanUpOnSignals = true;
    // Threads per libvips pipeline. Two, not one per core: our photo work
    // runs beside the compositor and the encoder, which want the cores, and
    // every libvips worker allocates and zeroes buffers of its own. A make of
    // 100 photos of 24 MP took 253 CPU-seconds with a thread per core and 181
    // with two, and finished sooner.
    int imageThreads = 2;
};

// In this order: /dev/null in the place of a closed standard stream (so
// that a print fails instead of reaching a file opened later), the signal watcher (while this is
// still the only thread), the media libraries' log routing (media/library_logs.h) with FFmpeg's
// level at errors, malloc's tuning (base/memory.h), and libvips. Once per process; later calls do
// nothing.
void initProcess(const ProcessConfig& config = {});

}  // namespace sorvida
