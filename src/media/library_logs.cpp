#include "media/library_logs.h"

extern "C" {
#include <libavutil/log.h>
}

#include <glib.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace sorvida {

namespace {

void ffmpegLog(void* avcl, int level, const char* format, va_list args) {
    if (debugLogging()) {
        av_log_default_callback(avcl, level, format, args);
    }
}

// Prints with stdio only: GLib's own printing may allocate and log again,
// which recursed when memory was short.
void glibLog(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
    if (!debugLogging()) {
        return;
    }
    const char* kind = (level & G_LOG_LEVEL_ERROR)      ? "error"
                       : (level & G_LOG_LEVEL_CRITICAL) ? "critical"
                       : (level & G_LOG_LEVEL_WARNING)  ? "warning"
                                                        : "message";
    std::fprintf(stderr, "%s-%s: %s\n", domain ? domain : "glib", kind, message ? message : "");
}

}  // namespace

bool debugLogging() {
    static const bool on = [] {
        const char* value = std::getenv("SORVIDA_DEBUG");
        return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
    }();
    return on;
}

void routeLibraryLogs() {
    av_log_set_callback(ffmpegLog);
    g_log_set_default_handler(glibLog, nullptr);
    for (const char* domain : {"VIPS", "GLib", "GLib-GObject", "GModule", "Pango", "Fontconfig"}) {
        g_log_set_handler(domain,
                          static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_RECURSION),
                          glibLog, nullptr);
    }
}

}  // namespace sorvida
