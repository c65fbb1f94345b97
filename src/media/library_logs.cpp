// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/library_logs.h"

extern "C" {
#include <libavutil/log.h>
}

#include <glib.h>

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string_view>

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

// x264 prints some of its errors itself, on stdio's stderr, where no log
// callback reaches: those it meets before it has an encoder to log through,
// such as "x264 [error]: malloc of size 8294400 failed". Each comes as one
// print of "x264 [LEVEL]: " and one of the message ending in a newline.
// stderr is made a stream that drops such lines (or passes them on under
// SORVIDA_DEBUG) and writes everything else straight to descriptor 2.
constexpr std::string_view kX264Prefix = "x264 [";

// Inside an x264 line until its newline. Under stdio's lock of the stream.
bool inLibraryLine = false;

void writeAll(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(STDERR_FILENO, data, size);
        if (n < 0) {
            return;  // the stream reports nothing: a message that cannot be shown is lost
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

ssize_t writeStderr(void*, const char* data, std::size_t size) {
    std::string_view text(data, size);
    if (!inLibraryLine && text.substr(0, kX264Prefix.size()) == kX264Prefix) {
        inLibraryLine = true;
    }
    if (inLibraryLine) {
        const std::size_t end = text.find('\n');
        const std::size_t lineBytes = end == std::string_view::npos ? size : end + 1;
        if (debugLogging()) {
            writeAll(data, lineBytes);
        }
        if (end == std::string_view::npos) {
            return static_cast<ssize_t>(size);
        }
        inLibraryLine = false;
        text.remove_prefix(lineBytes);
    }
    writeAll(text.data(), text.size());
    return static_cast<ssize_t>(size);
}

void filterStderr() {
    const cookie_io_functions_t io{nullptr, writeStderr, nullptr, nullptr};
    FILE* filtered = fopencookie(nullptr, "w", io);
    if (filtered == nullptr) {
        return;
    }
    // Unbuffered as stderr is: each print is one write, in order with the
    // writes to descriptor 2 of std::cerr (which keeps the first stream).
    setvbuf(filtered, nullptr, _IONBF, 0);
    std::fflush(stderr);
    stderr = filtered;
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
    filterStderr();
    av_log_set_callback(ffmpegLog);
    g_log_set_default_handler(glibLog, nullptr);
    for (const char* domain : {"VIPS", "GLib", "GLib-GObject", "GModule", "Pango", "Fontconfig"}) {
        g_log_set_handler(domain,
                          static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_RECURSION),
                          glibLog, nullptr);
    }
}

}  // namespace sorvida
