#include "base/dispatch.h"

#include <thread>

namespace sorvida {

void runInBackground(std::function<void()> work) {
    std::thread(std::move(work)).detach();
}

void EventLoop::post(std::function<void()> task) {
    // Notified under the lock: once the owner can see the task it may run it,
    // finish and destroy the loop, so the poster must be done with the loop
    // by the time it lets go of the mutex.
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    ready_.notify_one();
}

void EventLoop::runUntil(const std::function<bool()>& done) {
    while (!done()) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [&] { return !tasks_.empty(); });
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

}  // namespace sorvida
