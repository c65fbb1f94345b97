// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// libvips, started once per process by initProcess() (media/process.h) with
// the settings every caller relies on.

#include <string_view>

namespace sorvida {

// Starts libvips with no operation cache (every photo is decoded once, so a
// cache only holds memory), untrusted loaders blocked, `threads` threads per
// pipeline, and its warnings about damaged files kept off the terminal (a
// damaged photo is an expected input here). False when libvips cannot start.
// Called once, by initProcess().
bool startVips(int threads);

// Whether libvips is running: false before initProcess(), or when it could
// not start. Thread-safe.
bool ensureVips();

// Whether an error libvips reported (its text, as the exception carries it)
// is a shortage, memory it could not have or a thread it could not start,
// rather than something about the picture: libvips reports both the same
// way.
bool vipsRanShort(std::string_view said);

}  // namespace sorvida
