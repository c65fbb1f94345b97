// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/play_clock.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace sorvida::ui {

namespace {

// The clock follows the sound: a drift beyond this is taken at once (the
// sound stalled), a smaller one a little at each tick, at most kMaxSteer
// seconds a tick (an eighth of a 4 ms tick: the clock runs at most 12 %
// fast or slow while it catches up).
constexpr double kResyncSeconds = 0.5;
constexpr double kSlew = 0.02;
constexpr double kMaxSteer = 0.0005;

}  // namespace

PlayClock::PlayClock() { sinceStart_.start(); }

PlayClock::~PlayClock() = default;

void PlayClock::start(double at, const std::shared_ptr<const PreviewSound>& sound) {
    base_ = at;
    sinceStart_.start();
    if (sound && !sound->samples.empty()) {
        if (!output_) output_ = std::make_unique<SoundOutput>();
        output_->play(sound, at);
    } else {
        stop();
    }
}

void PlayClock::stop() {
    if (output_) output_->stop();
}

double PlayClock::now() {
    const double elapsed = static_cast<double>(sinceStart_.nsecsElapsed()) / 1e9;
    if (const std::optional<double> heard = output_ ? output_->heard() : std::nullopt) {
        const double drift = *heard - (base_ + elapsed);
        base_ += std::abs(drift) > kResyncSeconds
                     ? drift
                     : std::clamp(drift * kSlew, -kMaxSteer, kMaxSteer);
    }
    return base_ + elapsed;
}

bool PlayClock::followsSound() const { return output_ && output_->heard().has_value(); }

}  // namespace sorvida::ui
