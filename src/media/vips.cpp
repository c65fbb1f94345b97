// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/vips.h"

#include <vips/vips8>

#include <atomic>

namespace sorvida {

namespace {

std::atomic<bool> gStarted{false};

void quiet(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

}  // namespace

bool startVips(int threads) {
    if (gStarted.load()) {
        return true;
    }
    if (vips_init("sorvida") != 0) {
        return false;
    }
    vips_concurrency_set(threads);
    vips_cache_set_max(0);
    vips_cache_set_max_mem(0);
    vips_cache_set_max_files(0);
    vips_block_untrusted_set(TRUE);
    g_log_set_handler("VIPS",
                      static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE), quiet,
                      nullptr);
    gStarted.store(true);
    return true;
}

bool ensureVips() { return gStarted.load(); }

}  // namespace sorvida
