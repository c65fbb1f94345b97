#include "media/process.h"

extern "C" {
#include <libavutil/log.h>
}

#include <atomic>

#include "base/memory.h"
#include "base/work_folder.h"
#include "media/library_logs.h"
#include "media/vips.h"

namespace sorvida {

void initProcess(const ProcessConfig& config) {
    static std::atomic<bool> done{false};
    if (done.exchange(true)) {
        return;
    }
    // Before any thread starts, so that every thread leaves these signals to
    // the watcher that cleans up.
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
