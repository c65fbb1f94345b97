#pragma once
// How the core reaches threads it does not own. The front end supplies the
// main-thread queue (the Qt event loop, or the command line's own loop); the
// core runs blocking work on worker threads and posts results back through it,
// in the order they were posted.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace sorvida {

class MainQueue {
public:
    virtual ~MainQueue() = default;
    // Runs `task` later on the main thread. Safe to call from any thread.
    virtual void post(std::function<void()> task) = 0;
};

// Runs `work` on a fresh background thread; it must not touch main-thread
// state. False, with `work` not run, when no thread could be started (the
// system is out of memory or threads).
[[nodiscard]] bool runInBackground(std::function<void()> work);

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
