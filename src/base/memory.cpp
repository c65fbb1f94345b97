// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/memory.h"

#include <malloc.h>
#include <sys/resource.h>

namespace sorvida {

void fitMallocToAddressLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        mallopt(M_ARENA_MAX, 2);
    }
}

void largeBlocksFromTheSystem() {
    // The largest fixed threshold glibc takes (half its 64 MB heap).
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
}

}  // namespace sorvida
