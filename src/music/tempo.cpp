// SPDX-License-Identifier: GPL-3.0-or-later
#include "music/tempo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace sorvida::Tempo {

namespace {

constexpr std::size_t kMinFrames = 401;
constexpr std::size_t kMeanLength = 32;
constexpr int kFirstLag = 33;
constexpr int kLastLag = 85;
// Every lag the scoring reads: half periods from 16, double periods up to 170.
constexpr int kMaxCorrelationLag = 2 * kLastLag;

// Frame energies of the three bands (the input, its first difference and its
// 32-sample running mean), each summed in single precision in sample order.
// The filtered samples are made on the fly, bit for bit what stored copies
// would hold, so the input is never copied.
void frameEnergies(std::span<const float> x, std::size_t hop, std::size_t frames, float* input,
                   float* difference, float* smooth) {
    float running = 0;
    std::size_t k = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        float ex = 0;
        float ed = 0;
        float es = 0;
        for (std::size_t m = 0; m < hop; ++m, ++k) {
            const float v = x[k];
            const float d = k == 0 ? 0.0f : v - x[k - 1];
            running += v;
            if (k >= kMeanLength) {
                running -= x[k - kMeanLength];
            }
            const float s = running * 0.03125f;
            ex += v * v;
            ed += d * d;
            es += s * s;
        }
        input[i] = ex;
        difference[i] = ed;
        smooth[i] = es;
    }
}

// Adds one band's normalised loudness rises to the onset curve. `env` and
// `rise` are scratch arrays of `frames` values.
// Returns the band's mean rise before normalising, in natural-log units of
// energy a frame: how much the loudness moves at all.
double addRises(const float* energy, std::size_t frames, std::vector<double>& env,
                std::vector<double>& rise, std::vector<double>& onset) {
    for (std::size_t i = 0; i < frames; ++i) {
        env[i] = std::log(static_cast<double>(energy[i]) + 1e-9);
    }
    rise[0] = 0;
    for (std::size_t k = 1; k < frames; ++k) {
        const double diff = env[k] - env[k - 1];
        rise[k] = diff >= 0 ? diff : 0;  // a NaN difference fails the test too
    }
    double sum = 0;
    for (std::size_t k = 0; k < frames; ++k) {
        sum += rise[k];
    }
    const double mean = sum / static_cast<double>(frames);
    double squares = 0;
    for (std::size_t k = 0; k < frames; ++k) {
        const double dev = rise[k] - mean;
        squares += dev * dev;
    }
    const double std = std::sqrt(squares / static_cast<double>(frames)) + 1e-9;
    for (std::size_t k = 0; k < frames; ++k) {
        onset[k] += rise[k] / std;
    }
    return mean;
}

// C(L) = sum of a[k] * a[k - L] for k from L to frames - 1, for every L in
// [0, count). Lags are taken in groups whose sums advance together; each sum
// still adds its products in increasing k.
template <std::size_t count>
std::array<double, count> autocorrelation(const std::vector<double>& a) {
    constexpr std::size_t kGroup = 8;
    const std::size_t frames = a.size();
    std::array<double, count> c{};
    for (std::size_t first = 0; first < count; first += kGroup) {
        const std::size_t lanes = std::min(kGroup, count - first);
        std::array<double, kGroup> acc{};
        // Lanes start at different k; bring each up to the group's common start.
        const std::size_t common = std::min(first + kGroup, frames);
        for (std::size_t l = 0; l < lanes; ++l) {
            for (std::size_t k = first + l; k < common; ++k) {
                acc[l] += a[k] * a[k - first - l];
            }
        }
        if (lanes == kGroup) {
            for (std::size_t k = common; k < frames; ++k) {
                const double ak = a[k];
                const double* back = a.data() + (k - first - (kGroup - 1));
                for (std::size_t l = 0; l < kGroup; ++l) {
                    acc[l] += ak * back[kGroup - 1 - l];
                }
            }
        } else {
            for (std::size_t k = common; k < frames; ++k) {
                for (std::size_t l = 0; l < lanes; ++l) {
                    acc[l] += a[k] * a[k - first - l];
                }
            }
        }
        for (std::size_t l = 0; l < lanes; ++l) {
            c[first + l] = first + l < frames ? acc[l] : 0.0;
        }
    }
    return c;
}

// The onset curve of a stretch, and how many samples each of its frames holds.
struct Onsets {
    std::vector<double> curve;  // mean removed
    std::size_t hop = 1;
    double movement = 0;  // the largest mean rise of a band, before normalising
};

std::optional<Onsets> onsetsOf(std::span<const float> samples, double sampleRate) {
    if (!(sampleRate > 0) || !std::isfinite(sampleRate)) {
        return std::nullopt;
    }
    const std::size_t n = samples.size();
    const double perFrame = std::trunc(sampleRate / 100);
    if (perFrame > static_cast<double>(n)) {
        return std::nullopt;  // not even one frame (and no overflow converting)
    }
    std::size_t hop = static_cast<std::size_t>(perFrame);
    if (hop < 2) {
        hop = 1;
    }
    const std::size_t frames = n / hop;
    if (frames < kMinFrames) {
        return std::nullopt;
    }

    std::vector<float> energies(3 * frames);
    float* const inputEnergy = energies.data();
    float* const differenceEnergy = inputEnergy + frames;
    float* const smoothEnergy = differenceEnergy + frames;
    frameEnergies(samples, hop, frames, inputEnergy, differenceEnergy, smoothEnergy);

    std::vector<double> onset(frames, 0.0);
    std::vector<double> env(frames);
    std::vector<double> rise(frames);
    double movement = addRises(inputEnergy, frames, env, rise, onset);
    movement = std::max(movement, addRises(differenceEnergy, frames, env, rise, onset));
    movement = std::max(movement, addRises(smoothEnergy, frames, env, rise, onset));

    double total = 0;
    for (double v : onset) {
        total += v;
    }
    const double mean = total / static_cast<double>(frames);
    for (double& v : onset) {
        v -= mean;
    }
    return Onsets{std::move(onset), hop, movement};
}

// The onset curve between frames, linearly; 0 outside it.
double onsetAt(const std::vector<double>& a, double x) {
    if (!(x >= 0) || x > static_cast<double>(a.size() - 1)) {
        return 0;
    }
    const auto i = static_cast<std::size_t>(x);
    const double f = x - static_cast<double>(i);
    return i + 1 < a.size() ? a[i] * (1 - f) + a[i + 1] * f : a[i];
}

// The mean onset strength on the beats phase, phase + period, ... (frames).
double combScore(const std::vector<double>& a, double period, double phase) {
    double sum = 0;
    int beats = 0;
    for (double x = phase; x <= static_cast<double>(a.size() - 1); x += period, ++beats) {
        sum += onsetAt(a, x);
    }
    return beats > 0 ? sum / beats : 0;
}

// The phase, in frames within [0, period), whose beats land on the most onset
// strength: a tenth of a frame over the whole period, then finer around it.
double bestPhaseOf(const std::vector<double>& a, double period) {
    double best = 0;
    double bestScore = -std::numeric_limits<double>::infinity();
    for (double phase = 0; phase < period; phase += 0.1) {
        if (const double s = combScore(a, period, phase); s > bestScore) {
            bestScore = s;
            best = phase;
        }
    }
    const double around = best;
    for (double phase = around - 0.1; phase <= around + 0.1; phase += 0.02) {
        if (const double s = combScore(a, period, phase); s > bestScore) {
            bestScore = s;
            best = phase;
        }
    }
    return best;
}

// C(L) for one lag L, in frames.
double correlationAt(const std::vector<double>& a, std::size_t lag) {
    double sum = 0;
    for (std::size_t k = lag; k < a.size(); ++k) {
        sum += a[k] * a[k - lag];
    }
    return sum;
}

// Where the correlation peaks near `lag` (±2 frames), to a fraction of a frame:
// the best whole lag and a parabola through it and its neighbours.
std::optional<double> peakNear(const std::vector<double>& a, double lag) {
    const auto centre = static_cast<std::size_t>(std::lround(lag));
    if (centre < 3 || centre + 3 >= a.size() / 2) {
        return std::nullopt;
    }
    // C at centre - 3 ... centre + 3: the candidates and their neighbours.
    std::array<double, 7> c{};
    for (std::size_t i = 0; i < c.size(); ++i) {
        c[i] = correlationAt(a, centre - 3 + i);
    }
    std::size_t best = 3;
    for (std::size_t i = 1; i <= 5; ++i) {
        if (c[i] > c[best]) {
            best = i;
        }
    }
    const double curve = c[best - 1] - 2 * c[best] + c[best + 1];
    const double whole = static_cast<double>(centre - 3 + best);
    if (!(curve < 0)) {
        return whole;
    }
    return whole + std::clamp(0.5 * (c[best - 1] - c[best + 1]) / curve, -0.5, 0.5);
}

// The grid through the onset peaks nearest its beats: a least-squares line
// through each beat's strongest peak within a fifth of a period, weighted by
// its strength, to a fraction of a frame by a parabola through the peak.
// The comb's optimum is a broad ridge; single peaks are sharp, and a line
// through a hundred of them puts the period within a hundredth of a frame.
struct Line {
    double period;
    double phase;
};
std::optional<Line> fitToPeaks(const std::vector<double>& a, Line grid) {
    const auto last = static_cast<double>(a.size() - 2);
    const double reach = 0.2 * grid.period;
    double sw = 0, sk = 0, st = 0, skk = 0, skt = 0;
    int beats = 0;
    for (int k = 0;; ++k) {
        const double x = grid.phase + k * grid.period;
        if (x > last) {
            break;
        }
        const auto from = static_cast<std::size_t>(std::max(1.0, std::ceil(x - reach)));
        const auto to = static_cast<std::size_t>(std::min(last, std::floor(x + reach)));
        std::size_t best = 0;
        for (std::size_t i = from; i <= to; ++i) {
            if (a[i] > 0 && a[i] >= a[i - 1] && a[i] >= a[i + 1] && (best == 0 || a[i] > a[best])) {
                best = i;
            }
        }
        if (best == 0) {
            continue;
        }
        const double curve = a[best - 1] - 2 * a[best] + a[best + 1];
        const double t =
            static_cast<double>(best) +
            (curve < 0 ? std::clamp(0.5 * (a[best - 1] - a[best + 1]) / curve, -0.5, 0.5) : 0.0);
        const double w = a[best];
        sw += w;
        sk += w * k;
        st += w * t;
        skk += w * k * k;
        skt += w * k * t;
        ++beats;
    }
    const double det = sw * skk - sk * sk;
    if (beats < 8 || !(det > 0)) {
        return std::nullopt;
    }
    const double period = (sw * skt - sk * st) / det;
    const double phase = (st - period * sk) / sw;
    if (!(std::abs(period - grid.period) <= 0.02 * grid.period) || !std::isfinite(phase)) {
        return std::nullopt;
    }
    return Line{period, phase};
}

// A sound with no beat to follow. Its loudness hardly moves (silence, a held
// tone: a mean rise of a hundredth of a natural-log unit a frame, where a beat
// gives tenths), or the best grid lands on little more onset strength than
// a grid laid on noise would: the grid's mean, in standard errors of the mean
// of that many independent frames, is at most about 4 for hiss, rain or wind
// and 7 to 30 for a song with a beat.
constexpr double kMinMovement = 0.05;
constexpr double kMinContrast = 5;

// A grid of 120 bpm or more (a beat of half a second or less) may be twice a
// song's tempo of 60 bpm or more; it is, when every other beat carries at
// most half the onset strength of the beats between.
constexpr double kMaxHalvableBeat = 0.5;
constexpr double kMaxWeakShare = 0.5;

// `energy`: the onset curve's correlation at lag 0, its sum of squares.
std::optional<BeatGrid> gridOf(const Onsets& o, int lag, double energy, double sampleRate,
                               double offset) {
    const std::vector<double>& a = o.curve;
    if (!(o.movement >= kMinMovement) || !(energy > 1e-6)) {
        return std::nullopt;
    }
    // The period below one frame: the peak at the lag and at its multiples,
    // each divided back, weighted by how many periods it spans.
    double periodSum = 0;
    double weights = 0;
    double period = static_cast<double>(lag);
    for (int m = 1; m <= 8; ++m) {
        const std::optional<double> peak = peakNear(a, period * m);
        if (!peak) {
            break;
        }
        periodSum += *peak;
        weights += m;
        period = periodSum / weights;
    }
    // The phase over the whole stretch: where the beats land on the most
    // onset strength, first to a tenth of a frame, then the period and phase
    // together a little around it.
    double bestPhase = bestPhaseOf(a, period);
    double bestScore = combScore(a, period, bestPhase);
    double bestPeriod = period;
    for (double p = period - 0.2; p <= period + 0.2; p += 0.01) {
        for (double phase = bestPhase - 1; phase <= bestPhase + 1; phase += 0.05) {
            if (const double s = combScore(a, p, phase); s > bestScore) {
                bestScore = s;
                bestPeriod = p;
                bestPhase = phase;
            }
        }
    }
    const double frames = static_cast<double>(a.size());
    if (!(bestScore * frames >= kMinContrast * std::sqrt(energy * bestPeriod))) {
        return std::nullopt;
    }
    // The peaks give the period; the phase stays the comb's, now on that
    // period: single peaks of soft attacks come late, the sum over all
    // beats does not.
    for (int round = 0; round < 2; ++round) {
        if (const std::optional<Line> line = fitToPeaks(a, {bestPeriod, bestPhase})) {
            bestPeriod = line->period;
        }
    }
    // The peaks may have moved the period, and over a hundred beats even a
    // tenth of a frame moves the comb's optimum by ten frames: the phase is
    // searched again over the whole period, not only near the old one.
    bestPhase = bestPhaseOf(a, bestPeriod);
    // A rise shows in the frame its onset falls in: the frame's middle
    // stands for it. Frames are hop samples, so the true rate is not 100.
    const double frameSeconds = static_cast<double>(o.hop) / sampleRate;
    const double seconds = bestPeriod * frameSeconds;
    // The tempo's preference for about 115 bpm lifts a slow song to twice
    // its tempo, and then half the grid's beats are the song's off-beats. A
    // fast grid whose beats alternate strong and weak is such a grid: the
    // song's own beats are the strong ones.
    int stride = 1;
    if (seconds <= kMaxHalvableBeat) {
        const double even = combScore(a, 2 * bestPeriod, bestPhase);
        const double odd = combScore(a, 2 * bestPeriod, bestPhase + bestPeriod);
        const double strong = std::max(even, odd);
        if (strong > 0 && std::min(even, odd) <= kMaxWeakShare * strong) {
            stride = 2;
            if (odd > even) {
                bestPhase += bestPeriod;
            }
        }
    }
    const double step = stride * seconds;
    double first = offset + (bestPhase + 0.5) * frameSeconds;
    first -= std::floor(first / step) * step;  // the first beat at or after 0
    return BeatGrid{seconds, first, stride};
}

}  // namespace

Analysis analyse(std::span<const float> samples, double sampleRate, double offset) {
    const std::optional<Onsets> onsets = onsetsOf(samples, sampleRate);
    if (!onsets) {
        return {};
    }
    const std::vector<double>& onset = onsets->curve;
    const std::array<double, kMaxCorrelationLag + 1> c =
        autocorrelation<kMaxCorrelationLag + 1>(onset);

    double bestScore = -std::numeric_limits<double>::infinity();
    int bestLag = 0;
    for (int j = kFirstLag; j <= kLastLag; ++j) {
        const int h = j / 2;
        const double half = j % 2 == 0 ? c[h] : 0.5 * (c[h] + c[h + 1]);
        const double periodicity = c[j] + 0.5 * c[2 * j] + 0.5 * half;
        const double bpm = 6000.0 / j;
        const double u = std::log2(bpm / 115);
        const double weight = 0.6 + 0.4 * std::exp(-2 * u * u);
        const double score = periodicity * weight;
        if (score > bestScore) {  // strict: ties keep the faster tempo; NaN never wins
            bestScore = score;
            bestLag = j;
        }
    }
    if (bestLag == 0) {
        return {};
    }
    return {std::round(6000.0 / bestLag * 10) / 10,
            gridOf(*onsets, bestLag, c[0], sampleRate, std::isfinite(offset) ? offset : 0)};
}

std::optional<double> estimate(std::span<const float> samples, double sampleRate) {
    return analyse(samples, sampleRate).bpm;
}

}  // namespace sorvida::Tempo
