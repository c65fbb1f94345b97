// SPDX-License-Identifier: GPL-3.0-or-later
// The row pool: every row of every job runs exactly once, on any thread
// count, whether the workers spin or sleep between jobs, however late a
// worker wakes, and with several callers.
//
// Each row is counted with an atomic, so a row run twice or never shows as a
// count; each row also writes a plain flag the caller reads after forRows()
// returns, so under ThreadSanitizer a row still running (or run late, by a
// worker that took a chunk of a job already over) is a reported race.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pixels/thread_pool.h"

namespace sorvida {
namespace {

// What one forRows() call did to its rows.
class RowLedger {
  public:
    explicit RowLedger(int rows) : hits_(static_cast<std::size_t>(rows)), ran_(hits_.size()) {}

    // The body to give forRows().
    auto body() {
        return [this](int begin, int end) {
            if (begin < 0 || begin >= end || end > rows()) {
                badRanges_.fetch_add(1, std::memory_order_relaxed);
                return;
            }
            for (int y = begin; y < end; ++y) {
                hits_[static_cast<std::size_t>(y)].fetch_add(1, std::memory_order_relaxed);
                ran_[static_cast<std::size_t>(y)] = 1;
            }
        };
    }

    // Empty when every row ran exactly once; else what went wrong.
    std::string check() const {
        if (const int bad = badRanges_.load(); bad != 0) {
            return std::to_string(bad) + " ranges outside [0, " + std::to_string(rows()) + ")";
        }
        for (int y = 0; y < rows(); ++y) {
            const int hits = hits_[static_cast<std::size_t>(y)].load();
            if (hits != 1) {
                return "row " + std::to_string(y) + " ran " + std::to_string(hits) + " times";
            }
            if (ran_[static_cast<std::size_t>(y)] != 1) {
                return "row " + std::to_string(y) + " ran, but its write is not seen yet";
            }
        }
        return {};
    }

    int rows() const { return static_cast<int>(hits_.size()); }

  private:
    std::vector<std::atomic<int>> hits_;
    std::vector<char> ran_;  // plain, for ThreadSanitizer to see
    std::atomic<int> badRanges_{0};
};

TEST(ThreadPool, EveryRowRunsExactlyOnce) {
    struct Case {
        int threads;
        int rows;
    };
    const Case cases[] = {
        {1, 1}, {1, 100}, {2, 1},  {2, 2},  {3, 2},    {8, 1},    {8, 5},       {8, 8},
        {8, 9}, {4, 47},  {8, 48}, {8, 49}, {5, 1000}, {8, 1080}, {8, 100'003}, {3, 1 << 20},
    };
    for (const Case& c : cases) {
        ThreadPool pool(c.threads);
        // Fewer threads than asked for would leave the splitting untested.
        ASSERT_EQ(pool.threadCount(), c.threads);
        for (bool spinning : {true, false}) {
            pool.setSpinning(spinning);
            RowLedger ledger(c.rows);
            pool.forRows(c.rows, ledger.body());
            EXPECT_EQ(ledger.check(), "") << c.threads << " threads, " << c.rows << " rows"
                                          << (spinning ? ", spinning" : ", sleeping");
        }
    }
}

TEST(ThreadPool, ManyJobsInARowEachRunOnlyTheirOwnRows) {
    // Tiny jobs back to back give a worker that wakes late (or is not
    // scheduled at all while the others finish) every chance to take a chunk
    // of a job that is over, to read a job's description half rewritten, or
    // to count its rows into the next job. Twelve threads outnumber the cores
    // of most machines, which makes late workers common. The rows cycle
    // through sizes below, at and above the thread counts, so chunks are
    // single rows and several rows.
    struct Case {
        int threads;
        bool spinning;
    };
    const Case cases[] = {
        {2, true}, {2, false}, {4, true},  {4, false},
        {8, true}, {8, false}, {12, true}, {12, false},
    };
    constexpr int kJobs = 20000;
    const int sizes[] = {2, 3, 5, 8, 13, 21, 64, 150};
    for (const Case& c : cases) {
        ThreadPool pool(c.threads);
        pool.setSpinning(c.spinning);
        std::vector<std::unique_ptr<RowLedger>> ledgers;
        ledgers.reserve(kJobs);
        for (int j = 0; j < kJobs; ++j) {
            ledgers.push_back(std::make_unique<RowLedger>(sizes[j % std::size(sizes)]));
            RowLedger& ledger = *ledgers.back();
            pool.forRows(ledger.rows(), ledger.body());
            // Read right away: a row of this job still running races here.
            const std::string wrong = ledger.check();
            ASSERT_EQ(wrong, "") << "job " << j << ", " << c.threads << " threads"
                                 << (c.spinning ? ", spinning" : ", sleeping");
        }
        // And again at the end: a late worker that ran a chunk of a job after
        // it returned leaves a count of two behind.
        for (int j = 0; j < kJobs; ++j) {
            ASSERT_EQ(ledgers[static_cast<std::size_t>(j)]->check(), "")
                << "job " << j << " after all jobs, " << c.threads << " threads"
                << (c.spinning ? ", spinning" : ", sleeping");
        }
    }
}

TEST(ThreadPool, NestedCallsRunInlineOnTheCallingThread) {
    // A kernel's body may call a helper that splits rows itself; waiting for
    // the pool from inside it would deadlock, so the inner call runs on the
    // thread that made it, whether that is a worker or the outer caller.
    ThreadPool pool(4);
    constexpr int kOuter = 64, kInner = 37;
    std::vector<std::unique_ptr<RowLedger>> inner;
    for (int y = 0; y < kOuter; ++y) inner.push_back(std::make_unique<RowLedger>(kInner));
    std::vector<std::atomic<int>> outerHits(kOuter);
    std::atomic<int> elsewhere{0};
    pool.forRows(kOuter, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            outerHits[static_cast<std::size_t>(y)].fetch_add(1);
            const std::thread::id self = std::this_thread::get_id();
            auto body = inner[static_cast<std::size_t>(y)]->body();
            pool.forRows(kInner, [&](int b, int e) {
                if (std::this_thread::get_id() != self) elsewhere.fetch_add(1);
                body(b, e);
            });
        }
    });
    EXPECT_EQ(elsewhere.load(), 0) << "inner ranges ran on another thread";
    for (int y = 0; y < kOuter; ++y) {
        EXPECT_EQ(outerHits[static_cast<std::size_t>(y)].load(), 1) << "outer row " << y;
        EXPECT_EQ(inner[static_cast<std::size_t>(y)]->check(), "") << "inside outer row " << y;
    }
}

TEST(ThreadPool, CallsFromSeveralThreadsEachGetAllTheirRows) {
    // The preview and an export may share one pool: each call must get all
    // of its own rows, however the calls interleave.
    constexpr int kCallers = 3, kJobs = 2000;
    const int sizes[] = {7, 40, 300};
    for (bool spinning : {true, false}) {
        ThreadPool pool(4);
        pool.setSpinning(spinning);
        std::vector<std::string> failures(kCallers);
        std::vector<std::thread> callers;
        for (int k = 0; k < kCallers; ++k) {
            callers.emplace_back([&, k] {
                for (int j = 0; j < kJobs; ++j) {
                    RowLedger ledger(sizes[k]);
                    pool.forRows(ledger.rows(), ledger.body());
                    if (std::string wrong = ledger.check(); !wrong.empty()) {
                        failures[static_cast<std::size_t>(k)] =
                            "job " + std::to_string(j) + ": " + wrong;
                        return;
                    }
                }
            });
        }
        for (std::thread& t : callers) t.join();
        for (int k = 0; k < kCallers; ++k) {
            EXPECT_EQ(failures[static_cast<std::size_t>(k)], "")
                << "caller " << k << (spinning ? ", spinning" : ", sleeping");
        }
    }
}

TEST(ThreadPool, GoesAwayCleanlyWhetherItsWorkersSpinSleepOrNeverWorked) {
    // The destructor must reach workers in every state: spinning after a job,
    // asleep after one, and waiting for a first job that never came. A missed
    // wake-up shows as this test hanging.
    for (int round = 0; round < 50; ++round) {
        for (int spinning = 0; spinning < 2; ++spinning) {
            ThreadPool pool(4);
            pool.setSpinning(spinning == 1);
            if (round % 2 == 0) {
                RowLedger ledger(100);
                pool.forRows(ledger.rows(), ledger.body());
                ASSERT_EQ(ledger.check(), "") << "round " << round;
            }
        }
    }
}

TEST(ThreadPool, WorkersTakeTheNicenessTheyAreGiven) {
    // A make's row workers yield to the encoder: every row a worker runs
    // after the change runs at the niceness asked for.
    ThreadPool pool(4);
    pool.setSpinning(false);
    pool.setNiceness(10);
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex mutex;
    std::vector<int> niceness;  // of the rows run by workers
    pool.forRows(64, [&](int, int) {
        if (std::this_thread::get_id() != caller) {
            std::lock_guard lock(mutex);
            niceness.push_back(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    ASSERT_FALSE(niceness.empty()) << "no worker took a row";
    EXPECT_THAT(niceness, testing::Each(testing::Ge(10)));
}

// A row that throws ends neither a worker nor the program: the call throws
// it on the caller once every row has run, and the pool works on.
TEST(ThreadPool, AThrowingRowFailsItsCallAndThePoolGoesOn) {
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        ThreadPool pool(threads);
        for (int bad : {0, 57, 99}) {
            std::atomic<int> ran{0};
            EXPECT_THROW(
                pool.forRows(100,
                             [&](int begin, int end) {
                                 ran += end - begin;
                                 if (begin <= bad && bad < end) {
                                     throw std::runtime_error("row " + std::to_string(bad));
                                 }
                             }),
                std::runtime_error);
            EXPECT_EQ(ran.load(), 100);
            std::atomic<int> after{0};
            pool.forRows(100, [&](int begin, int end) { after += end - begin; });
            EXPECT_EQ(after.load(), 100);
        }
    }
}

}  // namespace
}  // namespace sorvida
