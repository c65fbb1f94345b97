// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/intake.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>

namespace sorvida {

// Spreads photo work over a few threads and keeps the state of each copy being made, so that
// others can wait for it. An expected copy is pending until settle() marks it made or failed;
// judge() then forgets a good one or fails it. A copy that is not listed therefore counts as
// ready, and expect() has to come before the waits. One mutex guards the states and the
// descriptors and decoded photos kept beside them.
int intakeThreads(std::size_t items, bool makeWaiting) {
    // A make needs its photos one by one, about one a beat, and two threads
    // keep far ahead of that; more would take the cores its first photos are
    // prepared and encoded on (100 photos: the first frame 0.3 s later).
    const std::size_t cores = makeWaiting ? 2 : std::max(1u, std::thread::hardware_concurrency());
    return static_cast<int>(std::clamp<std::size_t>(items, 1, cores));
}

// The shared counter gives each index to one thread, and the call returns once all helpers are
// joined. `enough` is asked before each item, from several threads at once; an item already begun
// is finished. `body` must not throw: out of a helper that would end the process.
void forEachInParallel(std::size_t count, int threads, const std::function<void(std::size_t)>& body,
                       const std::function<bool()>& enough) {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        while (!enough()) {
            const std::size_t i = next.fetch_add(1);
            if (i >= count) {
                return;
            }
            body(i);
        }
    };
    std::vector<std::thread> helpers;
    // Starts at 1 because the calling thread works too: 8 threads for 3 items make 2 helpers.
    for (int t = 1; t < threads && static_cast<std::size_t>(t) < count; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // the threads there are do it all
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    work();
    for (std::thread& h : helpers) {
        h.join();
    }
}

void CopiesInProgress::expect(const std::vector<std::filesystem::path>& copies) {
    std::lock_guard lock(mutex_);
    for (const std::filesystem::path& c : copies) {
        copies_[c] = State::pending;
    }
}

CopiesInProgress::~CopiesInProgress() {
    for (const auto& [copy, fd] : descriptors_) {
        close(fd);
    }
}

// Takes over `reader` in every case: it is kept for takeDescriptor() or closed here. Only the
// first result for a pending copy counts.
void CopiesInProgress::settle(const std::filesystem::path& copy, bool made, int reader) {
    {
        std::lock_guard lock(mutex_);
        auto it = copies_.find(copy);
        if (it == copies_.end() || it->second != State::pending) {
            if (reader >= 0) close(reader);
            return;
        }
        it->second = made ? State::made : State::failed;
        if (made && reader >= 0) {
            descriptors_[copy] = reader;
        } else if (reader >= 0) {
            close(reader);
        }
    }
    settled_.notify_all();
}

// The caller owns the descriptor from here on and closes it; a second call gets -1.
int CopiesInProgress::takeDescriptor(const std::filesystem::path& copy) {
    std::lock_guard lock(mutex_);
    auto it = descriptors_.find(copy);
    if (it == descriptors_.end()) return -1;
    const int fd = it->second;
    descriptors_.erase(it);
    return fd;
}

void CopiesInProgress::handOver(const std::filesystem::path& copy, DecodedPhoto decoded) {
    std::lock_guard lock(mutex_);
    decoded_.insert_or_assign(copy, std::move(decoded));
}

std::optional<DecodedPhoto> CopiesInProgress::takeDecoded(const std::filesystem::path& copy) {
    std::lock_guard lock(mutex_);
    auto it = decoded_.find(copy);
    if (it == decoded_.end()) return std::nullopt;
    DecodedPhoto taken = std::move(it->second);
    decoded_.erase(it);
    return taken;
}

// A failed copy stays failed even if `shows` is true, and one still pending becomes failed.
void CopiesInProgress::judge(const std::filesystem::path& copy, bool shows) {
    {
        std::lock_guard lock(mutex_);
        auto it = copies_.find(copy);
        if (it == copies_.end()) {
            return;
        }
        if (it->second != State::made || !shows) {
            it->second = State::failed;
        } else {
            copies_.erase(it);
        }
    }
    settled_.notify_all();
}

bool CopiesInProgress::waitFor(const std::filesystem::path& copy) const {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Looked up afresh after each wake: the wait releases the mutex, and judge() may have
        // erased the entry meanwhile.
        auto it = copies_.find(copy);
        if (it == copies_.end() || it->second == State::made) {
            return true;
        }
        if (it->second == State::failed) {
            return false;
        }
        settled_.wait(lock);
    }
}

// Unlike waitFor(), a copy that is made but not yet judged keeps the caller waiting.
bool CopiesInProgress::waitForShown(const std::filesystem::path& copy) const {
    std::unique_lock lock(mutex_);
    for (;;) {
        auto it = copies_.find(copy);
        if (it == copies_.end()) {
            return true;
        }
        if (it->second == State::failed) {
            return false;
        }
        settled_.wait(lock);
    }
}

}  // namespace sorvida
