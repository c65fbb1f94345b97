// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loudness measurement (EBU R 128 through libebur128), a look-ahead peak
// limiter and the mastering pass that brings a mix to a loudness target.

#include <vector>

namespace songgen {

struct Loudness {
    double integratedLufs = 0;
    double truePeakDb = 0;  // dBTP, the louder channel
};

// Measures interleaved stereo at 44.1 kHz; the peak is the true (oversampled)
// peak when asked, else the sample peak, which is much cheaper.
Loudness measure(const std::vector<float>& interleaved, bool truePeak = true);

struct MasterTarget {
    double lufs = -14.0;
    double truePeakDb = -1.5;  // before encoding; the codec adds a little
};

// Fades the tail to silence, then sets the gain and limits the peaks so the
// result meets `target`. Returns the measured result.
Loudness master(std::vector<float>& interleaved, const MasterTarget& target);

}  // namespace songgen
