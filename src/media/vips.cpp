#include "media/vips.h"

#include <vips/vips8>

#include <mutex>

namespace sorvida {

namespace {

void quiet(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

}  // namespace

bool ensureVips() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        ok = vips_init("sorvida") == 0;
        if (!ok) {
            return;
        }
        // Two threads per pipeline, not one per core: our photo work runs
        // beside the compositor and the encoder, which want the cores, and
        // every libvips worker allocates and zeroes buffers of its own. A
        // make of 100 photos of 24 MP took 253 CPU-seconds with a thread
        // per core and 181 with two, and finished sooner.
        vips_concurrency_set(2);
        vips_cache_set_max(0);
        vips_cache_set_max_mem(0);
        vips_cache_set_max_files(0);
        vips_block_untrusted_set(TRUE);
        g_log_set_handler("VIPS", static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE),
                          quiet, nullptr);
    });
    return ok;
}

}  // namespace sorvida
