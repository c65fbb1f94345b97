// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The machinery of taking a pick in on several threads: a bounded pool that
// works through the items in pick order, and the copies a make may be
// waiting for while they are made. Project::load decides what is done to
// each item; these only run it.

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "compose/photo.h"

namespace sorvida {

// The threads one pick is taken in on: one per hardware thread (two when a
// make already waits for the pick), at most `items` and at least one.
int intakeThreads(std::size_t items, bool makeWaiting = false);

// Calls body(i) for every i in [0, count) on up to `threads` threads, the
// calling thread among them, each taking the next index not yet taken, so
// items start in order. Once `enough()` is true no further index is taken
// (those under way finish). Returns when every body has returned; threads
// that cannot be started leave the work to those that could. `body` runs
// concurrently with itself and must touch only its own item's state.
void forEachInParallel(std::size_t count, int threads, const std::function<void(std::size_t)>& body,
                       const std::function<bool()>& enough);

// Copies still being made, which a make started meanwhile waits for one by
// one. Shared between the main thread (which announces them), the intake's
// threads (which settle them) and a make's photo preparer (which waits).
// Safe from any thread.
class CopiesInProgress {
  public:
    // `copies` are about to be made: waitFor() holds back for each of them
    // until it is settled.
    void expect(const std::vector<std::filesystem::path>& copies);
    CopiesInProgress() = default;
    CopiesInProgress(const CopiesInProgress&) = delete;
    CopiesInProgress& operator=(const CopiesInProgress&) = delete;
    ~CopiesInProgress();

    // The copy is complete (`made`, with the descriptor it can be read by:
    // now this one's, -1 when there is none), or will never be.
    void settle(const std::filesystem::path& copy, bool made, int reader = -1);
    // The copy, made, has been looked at: whether a video can show it. A
    // copy never made is never shown.
    void judge(const std::filesystem::path& copy, bool shows);

    // Blocks until `copy` is settled: true when it was made, or when it is
    // not a copy being made (a file that was there all along); false when it
    // never will be.
    bool waitFor(const std::filesystem::path& copy) const;
    // Blocks until `copy` is judged as well: true when it can be shown (or
    // is not a copy being made).
    bool waitForShown(const std::filesystem::path& copy) const;
    // After waitFor(): the descriptor the copy was opened by when it was
    // made, now the caller's to close; -1 when there is none (any more).
    int takeDescriptor(const std::filesystem::path& copy);
    // The copy as the intake decoded it when it looked at it, for a make to
    // take (once) rather than decode it again.
    void handOver(const std::filesystem::path& copy, DecodedPhoto decoded);
    std::optional<DecodedPhoto> takeDecoded(const std::filesystem::path& copy);

  private:
    enum class State { pending, made, failed };
    mutable std::mutex mutex_;
    mutable std::condition_variable settled_;
    std::map<std::filesystem::path, State> copies_;          // shown ones are dropped at once
    std::map<std::filesystem::path, int> descriptors_;       // made copies, until taken
    std::map<std::filesystem::path, DecodedPhoto> decoded_;  // until taken
};

}  // namespace sorvida
