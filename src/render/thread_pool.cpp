/*
 * Splits a job's rows among a fixed set of threads, the calling one included, and returns once
 * every row is done. run() publishes the job in shared fields and raises a generation number that
 * wakes the workers; they and the caller then take chunks from one atomic counter. Both sides spin
 * for a while before they sleep on a condition variable.
 */
#include "render/thread_pool.h"

#include <algorithm>
#include <system_error>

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
    // One fewer than `threads`, because the thread that calls run() takes chunks too: 8 means 7
    // workers.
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
        // Under the mutex, so that no worker misses the stop between its check and its sleep.
        std::lock_guard lock(sleepMutex_);
        stop_.store(true);
    }
    wake_.notify_all();
    for (auto& w : workers_) {
        w.join();
    }
}

void ThreadPool::work() {
    const int rows = rows_, chunk = chunk_;
    const Fn fn = fn_;
    void* const ctx = ctx_;
    for (;;) {
        // Each fetch claims a range no other thread gets. With 100 rows in chunks of 30 the ranges
        // start at 0, 30, 60 and 90, the last cut short at 100.
        int begin = next_.fetch_add(chunk, std::memory_order_relaxed);
        if (begin >= rows) {
            return;
        }
        fn(ctx, begin, std::min(rows, begin + chunk));
    }
}

void ThreadPool::workerLoop() {
    tInsideJob = true;
    std::uint64_t seen = 0;
    for (;;) {
        int spins = 0;
        const int maxSpins = spins_.load(std::memory_order_relaxed);
        while (generation_.load(std::memory_order_acquire) == seen && !stop_.load() &&
               spins < maxSpins) {
            cpuRelax();
            ++spins;
        }
        if (generation_.load(std::memory_order_acquire) == seen) {
            std::unique_lock lock(sleepMutex_);
            wake_.wait(lock, [&] { return stop_.load() || generation_.load() != seen; });
        }
        if (stop_.load()) {
            return;
        }
        seen = generation_.load(std::memory_order_acquire);
        work();
        if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            std::lock_guard lock(sleepMutex_);
            done_.notify_one();
        }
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
    fn_ = fn;
    ctx_ = ctx;
    rows_ = rows;
    // Several chunks per thread balance uneven rows (text, clipped layers).
    chunk_ = std::max(1, rows / (threadCount() * 6));
    next_.store(0, std::memory_order_relaxed);
    // Every worker counts down, even one that found no chunk left, so the job's fields are not
    // rewritten while a worker may still read them.
    pending_.store(static_cast<int>(workers_.size()), std::memory_order_relaxed);
    {
        // The release makes the fields above visible to a worker that sees the new number; the
        // mutex closes the gap between a worker's check and its sleep.
        std::lock_guard lock(sleepMutex_);
        generation_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_all();

    tInsideJob = true;
    work();
    tInsideJob = false;

    int spins = 0;
    const int maxSpins = spins_.load(std::memory_order_relaxed);
    while (pending_.load(std::memory_order_acquire) != 0 && spins < maxSpins) {
        cpuRelax();
        ++spins;
    }
    if (pending_.load(std::memory_order_acquire) != 0) {
        std::unique_lock lock(sleepMutex_);
        done_.wait(lock, [&] { return pending_.load(std::memory_order_acquire) == 0; });
    }
}

}  // namespace sorvida
