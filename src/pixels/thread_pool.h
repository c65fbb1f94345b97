// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fixed pool of threads that splits a range of rows among themselves.
//
// The per-frame kernels are row-parallel: every output row depends only on
// the inputs, never on which thread computed it or how the rows were split,
// so one thread and many threads give identical pixels. The pool is made once
// and reused for every frame; a call allocates nothing.
//
// forRows() blocks until every row is done; the calling thread works too.
// It waits for the rows, not for the workers: a worker the system has not
// woken yet (the encoder shares the cores) does not hold the call up.
// Calls from several threads are serialised. A call made from inside a body
// (nested parallelism) runs serially on the calling thread instead of
// deadlocking.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <exception>
#include <thread>
#include <type_traits>
#include <vector>

namespace sorvida {

class ThreadPool {
  public:
    // `threads` counts the caller too; 0 means one per hardware thread.
    explicit ThreadPool(int threads = 0);
    ~ThreadPool();

    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    int threadCount() const { return static_cast<int>(workers_.size()) + 1; }

    // Whether a thread that runs out of work spins a little for the next job
    // before it sleeps (the default). Spinning saves a wake-up per kernel
    // when frames come one after another on an otherwise idle machine; while
    // the encoder shares the cores, the spinning only takes time from it.
    void setSpinning(bool spin) { spins_.store(spin ? kSpins : 0, std::memory_order_relaxed); }

    // The niceness of the workers (0: as the program's, up to 19: a smaller
    // share of a contended core), applied by each worker when it next wakes.
    // Going back down may be refused to an unprivileged program, and the
    // workers then stay nice.
    void setNiceness(int nice) { nice_.store(nice, std::memory_order_relaxed); }

    // Calls body(begin, end) on disjoint half-open ranges that together cover
    // [0, rows). Bodies run concurrently; each must touch only its own rows.
    // A body that throws ends neither its worker nor the program: once every
    // range has been given out and finished, forRows throws the first
    // exception on the calling thread (the other ranges ran or failed too).
    template <typename Body>
    void forRows(int rows, Body&& body) {
        using B = std::remove_reference_t<Body>;
        run(
            rows, [](void* b, int begin, int end) { (*static_cast<B*>(b))(begin, end); },
            const_cast<void*>(static_cast<const void*>(&body)));
    }

  private:
    using Fn = void (*)(void*, int, int);
    void run(int rows, Fn fn, void* ctx);
    void workerLoop();
    std::uint32_t work(bool wakeCaller);

    std::vector<std::thread> workers_;
    std::mutex callMutex_;  // one forRows at a time

    // The current job. Read only while holding a claim on one of its chunks
    // (see work()); written only once every row of the job before is done.
    Fn fn_ = nullptr;
    void* ctx_ = nullptr;
    int rows_ = 0;
    int chunk_ = 1;
    std::uint32_t chunks_ = 0;
    // The counters every worker writes live on cache lines of their own, so
    // taking a chunk does not evict the job description, or the flags every
    // spinning thread reads, from the others' caches.
    // state_ is the job's generation in the high half and the number of its
    // chunks not yet claimed in the low half.
    alignas(64) std::atomic<std::uint64_t> state_{0};
    alignas(64) std::atomic<int> doneRows_{0};
    alignas(64) std::atomic<bool> stop_{false};
    static constexpr int kSpins = 4000;
    std::atomic<int> spins_{kSpins};
    std::atomic<int> nice_{0};
    std::mutex failureMutex_;
    std::exception_ptr failure_;  // the current job's first, under failureMutex_
    std::mutex sleepMutex_;
    std::condition_variable wake_;     // workers: a new job or stop
    std::condition_variable allDone_;  // the caller: every row of its job done
};

// The calling thread's niceness, as ThreadPool::setNiceness() sets its
// workers'; a refusal leaves it as it was.
void setCurrentThreadNiceness(int nice);

}  // namespace sorvida
