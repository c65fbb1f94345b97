// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the core reaches threads it does not own. The front end supplies the
// main-thread queue (the Qt event loop, or the command line's own loop) and
// the group of worker threads; the core runs blocking work on the workers and
// posts results back through the queue, in the order they were posted.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <list>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

namespace sorvida {

class MainQueue {
  public:
    virtual ~MainQueue() = default;
    // Runs `task` later on the main thread. Safe to call from any thread.
    virtual void post(std::function<void()> task) = 0;
};

// The words of a caught exception: its what(), or "unknown error".
std::string failureText(const std::exception_ptr& failure);

// Background threads that are joined, never left running: a worker still
// busy when its group is stopped is asked to stop (through its stop token)
// and waited for. Work that takes long (a make) checks the token and gives up
// early; short work simply finishes. Work reports its own failures (the
// core's posts them as the project's error); one that throws anyway ends
// itself, not the program: the exception is printed as one line on stderr
// ("sorvida: a background task failed: …") and the worker counts as finished.
class WorkerGroup {
  public:
    WorkerGroup() = default;
    // Stops and joins every worker.
    ~WorkerGroup();

    WorkerGroup(const WorkerGroup&) = delete;
    WorkerGroup& operator=(const WorkerGroup&) = delete;

    // Runs `work` on a new thread of the group. False, with `work` not run,
    // when no thread could be started (the system is out of memory or
    // threads) or the group has been stopped. Safe from any thread.
    [[nodiscard]] bool start(std::function<void(std::stop_token)> work);

    // Asks every worker to stop, waits for all of them, and refuses new work
    // from then on. Call from a thread that is not one of the workers.
    void stop();

    // Workers started and not yet finished.
    int running() const;

  private:
    struct Worker {
        std::jthread thread;
        bool finished = false;
    };
    // Joins the workers that have finished; `mutex_` held.
    void reapFinished();

    mutable std::mutex mutex_;
    std::list<Worker> workers_;
    bool stopped_ = false;
};

// The group of the running program: made by each front end's main (and a
// test program's) before any work starts, and destroyed, stopping and joining
// its workers, before main returns. The core's background work runs there, so
// no thread outlives main. One at a time.
class ProgramWorkers {
  public:
    ProgramWorkers();
    ~ProgramWorkers();

    ProgramWorkers(const ProgramWorkers&) = delete;
    ProgramWorkers& operator=(const ProgramWorkers&) = delete;

    WorkerGroup& group() { return group_; }

  private:
    WorkerGroup group_;
};

// Runs `work` on the program's worker group; it must not touch main-thread
// state. False, with `work` not run, when no thread could be started (the
// system is out of memory or threads), the program is ending, or no
// ProgramWorkers exists.
[[nodiscard]] bool runInBackground(std::function<void(std::stop_token)> work);

// A main queue for programs without an event loop of their own (the command
// line, tests): tasks run when the owning thread calls runUntil.
class EventLoop final : public MainQueue {
  public:
    void post(std::function<void()> task) override;

    // Runs posted tasks on the calling thread until `done` returns true.
    void runUntil(const std::function<bool()>& done);

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
};

}  // namespace sorvida
