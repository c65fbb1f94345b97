#pragma once
// libvips, started once per process with the settings every caller relies on.

namespace sorvida {

// Starts libvips on first use (thread-safe; later calls return at once) with
// no operation cache (every photo is decoded once, so a cache only holds
// memory), untrusted loaders blocked, and its warnings about damaged files
// kept off the terminal (a damaged photo is an expected input here).
// Returns false when libvips cannot start.
bool ensureVips();

}  // namespace sorvida
