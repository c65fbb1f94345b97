// SPDX-License-Identifier: GPL-3.0-or-later
// Background work that is joined, never left running.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "base/dispatch.h"

namespace sorvida {
namespace {

using namespace std::chrono_literals;

TEST(WorkerGroup, StopAsksEveryWorkerToStopAndWaitsForAll) {
    std::atomic<int> started{0};
    std::atomic<int> ended{0};
    {
        WorkerGroup group;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(group.start([&](std::stop_token stop) {
                ++started;
                while (!stop.stop_requested()) {
                    std::this_thread::sleep_for(1ms);
                }
                // Work that takes a while to wind down is still waited for.
                std::this_thread::sleep_for(50ms);
                ++ended;
            }));
        }
        while (started < 3) {
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_EQ(group.running(), 3);
        group.stop();
        EXPECT_EQ(ended, 3);
        EXPECT_EQ(group.running(), 0);

        bool ran = false;
        EXPECT_FALSE(group.start([&](std::stop_token) { ran = true; }))
            << "a stopped group starts nothing";
        std::this_thread::sleep_for(10ms);
        EXPECT_FALSE(ran);
    }

    // The destructor stops and joins as well.
    std::atomic<bool> sawStop{false};
    {
        WorkerGroup group;
        ASSERT_TRUE(group.start([&](std::stop_token stop) {
            while (!stop.stop_requested()) {
                std::this_thread::sleep_for(1ms);
            }
            sawStop = true;
        }));
    }
    EXPECT_TRUE(sawStop);
}

TEST(WorkerGroup, FinishedWorkersLeaveAndManyMayRunOneAfterAnother) {
    WorkerGroup group;
    std::atomic<int> done{0};
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(group.start([&](std::stop_token) { ++done; }));
    }
    while (done < 200) {
        std::this_thread::sleep_for(1ms);
    }
    // A worker counts as running until its body has returned.
    for (int tries = 0; group.running() != 0 && tries < 1000; ++tries) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(group.running(), 0);
}

// Work that throws ends itself, not the program; the group works on.
TEST(WorkerGroup, WorkThatThrowsEndsItselfNotTheProgram) {
    WorkerGroup group;
    std::atomic<int> ran{0};
    ASSERT_TRUE(group.start([&](std::stop_token) {
        ++ran;
        throw std::runtime_error("a library's failure");
    }));
    ASSERT_TRUE(group.start([&](std::stop_token) {
        ++ran;
        throw 42;  // not even an exception
    }));
    for (int i = 0; i < 500 && group.running() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(group.running(), 0);
    ASSERT_TRUE(group.start([&](std::stop_token) { ++ran; }));
    group.stop();
    EXPECT_EQ(ran.load(), 3);
}

TEST(FailureText, IsWhatItSaysOrUnknown) {
    EXPECT_EQ(failureText(std::make_exception_ptr(std::runtime_error("no"))), "no");
    EXPECT_EQ(failureText(std::make_exception_ptr(42)), "unknown error");
}

TEST(WorkerGroup, TheProgramsGroupRunsTheCoresBackgroundWork) {
    // The test program's main made the ProgramWorkers, as every front end does.
    std::atomic<bool> ran{false};
    ASSERT_TRUE(runInBackground([&](std::stop_token) { ran = true; }));
    for (int tries = 0; !ran && tries < 5000; ++tries) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace sorvida
