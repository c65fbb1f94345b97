// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixels/simd.h"

#include <atomic>

namespace sorvida::simd {

namespace {

bool processorHasAvx2() {
#if SORVIDA_HAVE_AVX2_BUILD
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

bool hasAvx2() {
    static const bool has = processorHasAvx2();
    return has;
}

std::atomic<bool> gBaseline{false};

}  // namespace

std::atomic<int> detail::gBuild{-1};

int detail::chooseBuild() {
    const int build = hasAvx2() && !gBaseline.load(std::memory_order_relaxed) ? 1 : 0;
    gBuild.store(build, std::memory_order_relaxed);
    return build;
}

void forceBaseline(bool baseline) {
    gBaseline.store(baseline, std::memory_order_relaxed);
    detail::chooseBuild();
}

}  // namespace sorvida::simd
