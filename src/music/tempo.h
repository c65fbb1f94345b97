// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tempo of a stretch of mono audio, in beats per minute.
//
// Three bands of the signal (the signal itself, its first difference and a
// 32-sample running mean) each give a log-energy envelope at about 100 frames
// per second; their normalised rises add up to one onset curve, whose
// autocorrelation is scored at every beat period from 33 to 85 frames with
// support from the half and double period and a preference for tempi near
// 115 bpm. The result is bit-reproducible: the filters and frame energies are
// single precision, everything else double, in a fixed order.
//
// Pure: touches nothing but its arguments and its own arrays, so it may run on
// any thread. Typical input is 40 s at 22050 Hz (about 4000 frames).

#include <optional>
#include <span>

namespace sorvida::Tempo {

// `samples`: mono, any length. `sampleRate`: samples per second, positive and
// finite (anything else gives nothing).
//
// Returns 6000 / lag to one decimal (halves away from zero) for the best lag
// between 33 and 85 frames, so always one of 181.8, 176.5, ..., 71.4, 70.6.
// Frames are sampleRate / 100 samples long (truncated, at least 1) and the
// tempo counts 100 of them per second whatever the rate. Gives nothing for
// fewer than 401 frames or when no lag can be scored (e.g. infinite samples).
// Silence scores every lag equally and so gives the first, 181.8.
std::optional<double> estimate(std::span<const float> samples, double sampleRate);

// Where a song's beats fall: at firstBeat + n × period seconds of the file's
// timeline. `stride` is 2 where the grid runs at twice the song's own tempo
// (every other beat is the stronger one), else 1: the song's own beats, where
// a video may start, are firstBeat + n × stride × period, n = 0, 1, ...
// firstBeat lies in [0, stride × period).
struct BeatGrid {
    double period = 0;
    double firstBeat = 0;
    int stride = 1;
    bool operator==(const BeatGrid&) const = default;
};

struct Analysis {
    std::optional<double> bpm;     // estimate()'s answer, to the bit
    std::optional<BeatGrid> grid;  // none where the sound has no beat to follow
};

// The tempo as estimate() finds it and, from the same onset curve, the beat
// grid: its period refined below a frame at the octave the tempo chose
// (the autocorrelation's peaks at the beat and its multiples, at the true
// frame rate sampleRate / hop), its phase the one that puts the beats on the
// most onset strength over the whole stretch; a stride of 2 where the grid is
// 120 bpm or faster and every other beat carries at most half the onset
// strength of the one between. `offset`: the time of
// samples[0] on the file's timeline. Silence, a held tone or noise without a
// pulse give no grid (estimate() still answers for them).
Analysis analyse(std::span<const float> samples, double sampleRate, double offset = 0);

}  // namespace sorvida::Tempo
