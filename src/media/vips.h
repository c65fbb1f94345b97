// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// libvips, started once per process by initProcess() (media/process.h) with
// the settings every caller relies on.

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

}  // namespace sorvida
