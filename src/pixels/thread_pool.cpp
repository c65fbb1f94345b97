// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixels/thread_pool.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <utility>

namespace sorvida {

namespace {

// True on pool workers and on a caller while it runs a job, so that a nested
// forRows() runs inline.
thread_local bool tInsideJob = false;

void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

}  // namespace

ThreadPool::ThreadPool(int threads) {
    if (threads <= 0) {
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }
    workers_.reserve(static_cast<std::size_t>(threads - 1));
    for (int i = 1; i < threads; ++i) {
        try {
            workers_.emplace_back([this] { workerLoop(); });
        } catch (const std::system_error&) {
            // Out of memory or threads: the pool works with the workers it
            // got (the caller's thread alone, at worst), only slower.
            break;
        }
    }
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(sleepMutex_);
        stop_.store(true);
    }
    wake_.notify_all();
    for (auto& w : workers_) {
        w.join();
    }
}

// A chunk is claimed by a compare-exchange on state_, which holds the job's
// generation beside its count of unclaimed chunks (a count rather than the
// next row, so that whether anything is left shows without reading the
// description). A worker may wake long after its job is over, holding a stale
// view of state_; the generation in the word makes its compare-exchange fail
// rather than take a chunk of a job that has ended (a false match needs 2^32
// jobs while it sleeps). Only a claim that succeeded reads the description,
// and it is stable then: the caller rewrites it only after every row of the
// job has been counted done, which cannot happen before the claimed chunk is.
// The acquire on the claim pairs with the release that published the job (the
// claims in between are read-modify-writes, which carry it), so the
// description and the reset done count are seen whole. Once a chunk's rows are
// added to doneRows_ the job may be over and the next one published, so
// nothing of the job is read after the add, and an add only ever follows a
// claim of the same job.
std::uint32_t ThreadPool::work(bool wakeCaller) {
    std::uint64_t s = state_.load(std::memory_order_acquire);
    for (;;) {
        const auto unclaimed = static_cast<std::uint32_t>(s);
        if (unclaimed == 0) {
            return static_cast<std::uint32_t>(s >> 32);
        }
        if (!state_.compare_exchange_weak(s, s - 1, std::memory_order_acquire,
                                          std::memory_order_acquire)) {
            continue;
        }
        const int rows = rows_, chunk = chunk_;
        const int begin = static_cast<int>(chunks_ - unclaimed) * chunk;
        const int end = begin + std::min(chunk, rows - begin);
        try {
            fn_(ctx_, begin, end);
        } catch (...) {
            // The rows still count as done, so the caller wakes; it throws
            // the first failure of its job (see run()).
            std::lock_guard lock(failureMutex_);
            if (!failure_) {
                failure_ = std::current_exception();
            }
        }
        const int done = doneRows_.fetch_add(end - begin, std::memory_order_release) + end - begin;
        if (done == rows && wakeCaller) {
            std::lock_guard lock(sleepMutex_);
            allDone_.notify_one();
        }
        s = state_.load(std::memory_order_acquire);
    }
}

void setCurrentThreadNiceness(int nice) {
    // Per thread on Linux: the thread's own id names it alone.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice);
}

void ThreadPool::workerLoop() {
    tInsideJob = true;
    int nice = 0;
    std::uint32_t drained = 0;  // the generation this worker last found no chunk left in
    const auto newJob = [&] {
        return static_cast<std::uint32_t>(state_.load(std::memory_order_acquire) >> 32) != drained;
    };
    for (;;) {
        int spins = 0;
        const int maxSpins = spins_.load(std::memory_order_relaxed);
        while (!newJob() && !stop_.load() && spins < maxSpins) {
            cpuRelax();
            ++spins;
        }
        if (!newJob()) {
            std::unique_lock lock(sleepMutex_);
            wake_.wait(lock, [&] { return stop_.load() || newJob(); });
        }
        if (stop_.load()) {
            return;
        }
        if (const int wanted = nice_.load(std::memory_order_relaxed); wanted != nice) {
            nice = wanted;
            setCurrentThreadNiceness(nice);
        }
        drained = work(true);
    }
}

void ThreadPool::run(int rows, Fn fn, void* ctx) {
    if (rows <= 0) {
        return;
    }
    if (workers_.empty() || tInsideJob || rows == 1) {
        fn(ctx, 0, rows);
        return;
    }
    std::lock_guard call(callMutex_);
    // Every row of the job before is done, so no worker holds a claim on it:
    // the description and the done count are ours until the publication.
    fn_ = fn;
    ctx_ = ctx;
    rows_ = rows;
    // Several chunks per thread balance uneven rows (text, clipped layers).
    chunk_ = std::max(1, rows / (threadCount() * 6));
    chunks_ = static_cast<std::uint32_t>((rows - 1) / chunk_ + 1);
    doneRows_.store(0, std::memory_order_relaxed);
    const std::uint64_t generation = (state_.load(std::memory_order_relaxed) >> 32) + 1;
    {
        // Under the lock, so a worker between its last look and its wait
        // cannot miss the wake-up.
        std::lock_guard lock(sleepMutex_);
        state_.store(generation << 32 | chunks_, std::memory_order_release);
    }
    wake_.notify_all();

    tInsideJob = true;
    work(false);
    tInsideJob = false;

    // Only workers still running a chunk they claimed are waited for.
    const auto allDone = [&] { return doneRows_.load(std::memory_order_acquire) == rows; };
    int spins = 0;
    const int maxSpins = spins_.load(std::memory_order_relaxed);
    while (!allDone() && spins < maxSpins) {
        cpuRelax();
        ++spins;
    }
    if (!allDone()) {
        std::unique_lock lock(sleepMutex_);
        allDone_.wait(lock, allDone);
    }
    std::exception_ptr failure;
    {
        std::lock_guard lock(failureMutex_);
        failure = std::exchange(failure_, nullptr);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace sorvida
