/*
 * Decides whether AVX2 code may run: the processor is asked once and the answer kept, while an
 * atomic switch can force the baseline at any time.
 */
#include "render/simd.h"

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

std::atomic<bool> gBaseline{false};

}  // namespace

bool useAvx2() {
    static const bool has = processorHasAvx2();
    return has && !gBaseline.load(std::memory_order_relaxed);
}

void forceBaseline(bool baseline) { gBaseline.store(baseline, std::memory_order_relaxed); }

}  // namespace sorvida::simd
