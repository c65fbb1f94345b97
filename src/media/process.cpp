// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/process.h"

extern "C" {
#include <libavutil/log.h>
}

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "base/memory.h"
#include "base/work_folder.h"
#include "media/library_logs.h"
#include "media/vips.h"

namespace sorvida {

namespace {

// A standard stream the program was started without (`>&-`) gets /dev/null
// under its number before anything opens a file, so that no lock file or
// video is ever written to as "standard output". Read-only for 1 and 2: a
// print fails (EBADF) as it would have on the closed stream, and says so.
void holdStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        const int held = open("/dev/null", O_RDONLY);  // the lowest free number: fd
        if (held >= 0 && held != fd) {
            dup2(held, fd);
            close(held);
        }
    }
}

}  // namespace

void initProcess(const ProcessConfig& config) {
    static std::atomic<bool> done{false};
    if (done.exchange(true)) {
        return;
    }
    holdStandardStreams();
    // Before any thread starts, so that no thread has a file open yet when
    // the handlers tell the watcher to clean up.
    if (config.cleanUpOnSignals) {
        watchExitSignals();
    }
    routeLibraryLogs();
    // x264 and the muxer report their statistics at the info level on every
    // run; with SORVIDA_DEBUG a make still prints only what went wrong.
    if (av_log_get_level() > AV_LOG_ERROR) {
        av_log_set_level(AV_LOG_ERROR);
    }
    fitMallocToAddressLimit();
    largeBlocksFromTheSystem();
    // A libvips that cannot start shows later, as photos that cannot be read.
    startVips(config.imageThreads);
}

}  // namespace sorvida
