// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preview's sound on the desktop's audio output, from a thread of its
// own: opening and starting an output stream blocks for tens of
// milliseconds, which the GUI thread must not while a video plays. Every
// call here only posts to that thread; what it has played is read back
// from a snapshot it keeps up to date.

#include <QThread>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "model/preview.h"

namespace sorvida::ui {

class SoundOutput {
  public:
    SoundOutput();
    // Stops the sound and joins the thread.
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Plays `sound` from `at` seconds into the video on, in place of what
    // played before.
    void play(std::shared_ptr<const PreviewSound> sound, double at);
    void stop();

    // The moment of the video being heard now, while the sound asked for
    // last plays: nothing before it has started, after it ended or failed,
    // or when there is no output device.
    std::optional<double> heard() const;

  private:
    class Worker;

    struct Snapshot {
        std::uint64_t play = 0;  // which play() it tells of
        bool playing = false;
        double heard = 0;  // seconds of the video, at `taken`
        std::chrono::steady_clock::time_point taken;
    };
    void publish(const Snapshot& s);

    QThread thread_;
    Worker* worker_ = nullptr;  // lives on thread_
    std::uint64_t plays_ = 0;   // GUI thread: the last play() or stop()
    mutable std::mutex mutex_;
    Snapshot snapshot_;
};

}  // namespace sorvida::ui
