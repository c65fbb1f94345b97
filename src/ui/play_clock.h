// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A player's clock: a monotonic timer from where playing started, steered
// towards what the sound output has played while the player's sound plays,
// so that pictures keep time with what is heard. Shared by the live preview
// and the result's player.
//
// What the output reports moves in steps of its periods and with its
// buffer's fill, so it steers a smooth clock (a few per cent faster or
// slower) rather than being shown: frames would stutter. Only a sound that
// stalled or started late moves the clock at once. Without sound (none, it
// ended, no output device) the clock is the timer alone.
//
// Threading: GUI thread. The output plays on a thread of its own (see
// sound_output.h), made when a sound first plays.

#include <QElapsedTimer>
#include <memory>

#include "model/preview.h"
#include "ui/sound_output.h"

namespace sorvida::ui {

class PlayClock {
  public:
    // How often a player looks at its clock while playing: well under a
    // frame, so a frame is shown within a few milliseconds of its time.
    static constexpr int kTickMs = 4;

    PlayClock();
    // Stops the sound and joins its thread.
    ~PlayClock();
    PlayClock(const PlayClock&) = delete;
    PlayClock& operator=(const PlayClock&) = delete;

    // Runs from `at` seconds on, with `sound` heard from there when it has
    // samples (in place of what played before).
    void start(double at, const std::shared_ptr<const PreviewSound>& sound);
    // Stops the sound; now() goes on with the timer alone until the next start.
    void stop();

    // Seconds: where start() put it plus the time since, steered to the sound.
    double now();
    // Whether the clock follows the sound now (it starts and ends on the
    // output's thread: no signal tells).
    bool followsSound() const;

  private:
    std::unique_ptr<SoundOutput> output_;  // made when a sound first plays
    double base_ = 0;                      // the clock is base_ + the timer
    QElapsedTimer sinceStart_;
};

}  // namespace sorvida::ui
