// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/dispatch.h"

#include <atomic>
#include <cassert>
#include <cstdio>
#include <new>
#include <system_error>
#include <thread>

namespace sorvida {

namespace {

// Set by the one ProgramWorkers for its lifetime.
std::atomic<WorkerGroup*> gProgramWorkers{nullptr};

}  // namespace

std::string failureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown error";
}

WorkerGroup::~WorkerGroup() { stop(); }

bool WorkerGroup::start(std::function<void(std::stop_token)> work) {
    std::lock_guard lock(mutex_);
    if (stopped_) {
        return false;
    }
    reapFinished();
    try {
        Worker& w = workers_.emplace_back();
        try {
            w.thread = std::jthread([this, &w, work = std::move(work)](std::stop_token stop) {
                try {
                    work(std::move(stop));
                } catch (...) {
                    std::fprintf(stderr, "sorvida: a background task failed: %s\n",
                                 failureText(std::current_exception()).c_str());
                }
                std::lock_guard done(mutex_);
                w.finished = true;
            });
        } catch (...) {
            workers_.pop_back();
            throw;
        }
    } catch (const std::system_error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void WorkerGroup::reapFinished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->finished) {
            it->thread.join();  // returns at once: the body has ended
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

void WorkerGroup::stop() {
    std::list<Worker> all;
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        for (Worker& w : workers_) {
            w.thread.request_stop();
        }
        // Joined outside the lock, which a finishing worker takes. The nodes
        // keep their addresses in the move, so the workers' flags stay valid.
        all.splice(all.end(), workers_);
    }
    for (Worker& w : all) {
        w.thread.join();
    }
}

int WorkerGroup::running() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const Worker& w : workers_) {
        n += w.finished ? 0 : 1;
    }
    return n;
}

ProgramWorkers::ProgramWorkers() {
    [[maybe_unused]] WorkerGroup* before = gProgramWorkers.exchange(&group_);
    assert(before == nullptr && "one ProgramWorkers at a time");
}

ProgramWorkers::~ProgramWorkers() {
    group_.stop();
    gProgramWorkers.store(nullptr);
}

bool runInBackground(std::function<void(std::stop_token)> work) {
    WorkerGroup* group = gProgramWorkers.load();
    return group != nullptr && group->start(std::move(work));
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
