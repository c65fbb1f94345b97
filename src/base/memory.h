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
// default the threshold for mapping a block from the system moves with the
// largest block freed so far; a fixed one keeps that from changing under a
// make. It is high: a block mapped of its own is faulted in and zeroed by
// the kernel page by page each time, and a photo's preparation allocates and
// frees its decode and libvips' region buffers again and again (at 256 KB
// that was a third of its CPU). What the arenas hold between photos goes back
// to the system when each photo is done (PhotoCache). Frame-sized pictures
// are mapped by Image itself.
void largeBlocksFromTheSystem();

}  // namespace sorvida
