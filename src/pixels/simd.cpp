// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixels/simd.h"

#include <atomic>

#include "pixels/kernel_table.h"

namespace sorvida {

namespace {

// Points gKernels at the baseline or the AVX2 kernel table: the first chooseKernels() fills both
// and asks the processor once, and each call then weighs that answer against gBaseline and
// publishes its choice.
bool processorHasAvx2() {
#if SORVIDA_HAVE_AVX2_BUILD
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// Both builds' tables, filled by the kernel files the first time a kernel
// is called.
struct Tables {
    kernel::KernelTable base, avx2;
    bool hasAvx2 = processorHasAvx2();
    Tables() {
        using namespace kernel::detail;
        for (auto fill :
             {fillBloomKernels, fillCompositeKernels, fillConvertKernels, fillGlitchKernels,
              fillLightKernels, fillLookKernels, fillTransitionKernels, fillWarpKernels})
            fill(base, avx2);
    }
};
const Tables& tables() {
    // Built once even when several threads arrive together, and const afterwards, so gKernels can
    // point into it.
    static const Tables t;
    return t;
}

std::atomic<bool> gBaseline{false};

}  // namespace

std::atomic<const kernel::KernelTable*> kernel::detail::gKernels{nullptr};

const kernel::KernelTable& kernel::detail::chooseKernels() {
    const Tables& t = tables();
    const KernelTable* k =
        t.hasAvx2 && !gBaseline.load(std::memory_order_relaxed) ? &t.avx2 : &t.base;
    // Release, so a thread that acquires the pointer also sees the filled table behind it.
    gKernels.store(k, std::memory_order_release);
    return *k;
}

void simd::forceBaseline(bool baseline) {
    // Stored first, because chooseKernels() reads it back; false returns to AVX2 only where the
    // processor has it.
    gBaseline.store(baseline, std::memory_order_relaxed);
    kernel::detail::chooseKernels();
}

}  // namespace sorvida
