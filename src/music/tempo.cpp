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
void addRises(const float* energy, std::size_t frames, std::vector<double>& env,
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

}  // namespace

std::optional<double> estimate(std::span<const float> samples, double sampleRate) {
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
    addRises(inputEnergy, frames, env, rise, onset);
    addRises(differenceEnergy, frames, env, rise, onset);
    addRises(smoothEnergy, frames, env, rise, onset);

    double total = 0;
    for (double v : onset) {
        total += v;
    }
    const double mean = total / static_cast<double>(frames);
    for (double& v : onset) {
        v -= mean;
    }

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
        return std::nullopt;
    }
    return std::round(6000.0 / bestLag * 10) / 10;
}

}  // namespace sorvida::Tempo
