// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The media libraries' own log lines (FFmpeg and x264 through av_log, libvips
// and GLib through g_log, the lines x264 prints on stderr itself) are for
// developers: they would come before, and muddle, the one sentence a user is
// shown. They are dropped unless the environment variable SORVIDA_DEBUG is
// set (to anything but "0"), in which case they go to stderr as the
// libraries print them.

namespace sorvida {

// Installs the routing for the whole process; initProcess() calls it. It
// replaces stdio's `stderr` with a stream that writes to descriptor 2 without
// x264's own lines; std::cerr is not touched.
void routeLibraryLogs();

// Whether SORVIDA_DEBUG asks for the libraries' log lines.
bool debugLogging();

}  // namespace sorvida
