// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the process uses memory. Both settings are the whole process's:
// initProcess() (media/process.h) makes them, never library code.

namespace sorvida {

// Under a cap on address space (ulimit -v), glibc's default of one malloc
// arena per thread, each reserving 64 MB of address space, exhausts the cap
// long before memory itself runs short: a make that needs 400 MB failed at
// 1.5 GB. With the cap set, two arenas are shared by all threads.
void fitMallocToAddressLimit();

// A make passes many large, short-lived buffers through malloc on many
// threads (photo decodes, libvips regions, x264's frames). With glibc's
// default the threshold for mapping a block from the system rises to the
// largest block freed so far, after which such blocks land in per-thread
// arenas where freed space stays resident and fragments: a make of 24 MP
// photos held about 150 MB more than it used. A fixed threshold keeps every
// large block a mapping of its own, returned to the system when freed.
void largeBlocksFromTheSystem();

}  // namespace sorvida
