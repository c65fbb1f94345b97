// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/vips.h"

#include <vips/vips8>

#include <atomic>
#include <string_view>

namespace sorvida {

namespace {

// Starts libvips and answers, from one flag, whether it runs. The flag is stored last, so a thread
// that sees it true also sees the settings made before it; a failed start leaves it false.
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
    // Takes only these two levels of the domain; criticals and errors do not come to this handler.
    g_log_set_handler("VIPS",
                      static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE), quiet,
                      nullptr);
    gStarted.store(true);
    return true;
}

bool ensureVips() { return gStarted.load(); }

// Looks for the text anywhere, case included, so a prefix before it does not matter.
bool vipsRanShort(std::string_view said) {
    // The texts of libvips' own allocations, of libjpeg's and of glib's
    // g_thread_try_new().
    for (std::string_view shortage :
         {"out of memory", "Insufficient memory", "Error creating thread"}) {
        if (said.find(shortage) != std::string_view::npos) return true;
    }
    return false;
}

}  // namespace sorvida
