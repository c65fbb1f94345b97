// SPDX-License-Identifier: GPL-3.0-or-later
#include "master.h"

#include "dsp.h"

#include <ebur128.h>

#include <deque>
#include <memory>
#include <stdexcept>

namespace songgen {

namespace {

struct StateDeleter {
    void operator()(ebur128_state* s) const { ebur128_destroy(&s); }
};

// Gain reduction that reaches each peak before it arrives and recovers smoothly:
// a forward-looking minimum over the look-ahead window, a release, then a moving
// average of the same window length, which can only lower the gain at a peak.
void limit(std::vector<float>& x, float ceiling) {
    const size_t frames = x.size() / 2;
    constexpr size_t kLook = 96;  // ~2 ms
    std::vector<float> want(frames);
    for (size_t i = 0; i < frames; ++i) {
        const float peak = std::max(std::fabs(x[2 * i]), std::fabs(x[2 * i + 1]));
        want[i] = peak > ceiling ? ceiling / peak : 1.0f;
    }
    // Forward minimum over [i, i + kLook) with a monotonic deque.
    std::vector<float> held(frames);
    std::deque<size_t> q;
    for (size_t j = frames + kLook; j-- > 0;) {
        if (j < frames) {
            while (!q.empty() && want[q.back()] >= want[j]) {
                q.pop_back();
            }
            q.push_back(j);
        }
        while (!q.empty() && q.front() >= j + kLook) {
            q.pop_front();
        }
        if (j < frames) {
            held[j] = want[q.front()];
        }
    }
    const float release = static_cast<float>(std::exp(-1.0 / (0.08 * kSampleRate)));
    float g = 1.0f;
    for (size_t i = 0; i < frames; ++i) {
        g = std::min(held[i], 1.0f - (1.0f - g) * release);
        held[i] = g;
    }
    double sum = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        sum += held[i];
        if (i >= kLook) {
            sum -= held[i - kLook];
        }
        const float avg = static_cast<float>(sum / static_cast<double>(std::min(i + 1, kLook)));
        const float gain = std::min(avg, held[i]);
        x[2 * i] *= gain;
        x[2 * i + 1] *= gain;
    }
}

}  // namespace

Loudness measure(const std::vector<float>& interleaved, bool truePeak) {
    const int mode =
        EBUR128_MODE_I | (truePeak ? EBUR128_MODE_TRUE_PEAK : EBUR128_MODE_SAMPLE_PEAK);
    std::unique_ptr<ebur128_state, StateDeleter> st(
        ebur128_init(2, static_cast<unsigned long>(kSampleRate), mode));
    if (!st) {
        throw std::runtime_error("cannot start the loudness meter");
    }
    ebur128_add_frames_float(st.get(), interleaved.data(), interleaved.size() / 2);
    Loudness out;
    ebur128_loudness_global(st.get(), &out.integratedLufs);
    double peak = 0.0;
    for (unsigned ch = 0; ch < 2; ++ch) {
        double p = 0.0;
        if (truePeak) {
            ebur128_true_peak(st.get(), ch, &p);
        } else {
            ebur128_sample_peak(st.get(), ch, &p);
        }
        peak = std::max(peak, p);
    }
    out.truePeakDb = 20.0 * std::log10(std::max(peak, 1e-9));
    return out;
}

Loudness master(std::vector<float>& x, const MasterTarget& target) {
    // Let the last reverb and ring die away to true silence.
    const size_t frames = x.size() / 2;
    const size_t fade = std::min(frames, static_cast<size_t>(2.0 * kSampleRate));
    for (size_t i = 0; i < fade; ++i) {
        const double u = static_cast<double>(i) / fade;
        const float g = static_cast<float>(0.5 + 0.5 * std::cos(std::numbers::pi * u));
        const size_t k = frames - fade + i;
        x[2 * k] *= g;
        x[2 * k + 1] *= g;
    }

    // Loudness converges in a few cheap passes (sample peaks); the costly
    // oversampled true peak is checked once it has.
    const std::vector<float> mix = x;
    Loudness now = measure(mix, false);
    double gainDb = target.lufs - now.integratedLufs;
    double ceilingDb = target.truePeakDb - 0.4;
    for (int pass = 0; pass < 10; ++pass) {
        const float g = dbToGain(gainDb);
        for (size_t i = 0; i < x.size(); ++i) {
            x[i] = mix[i] * g;
        }
        limit(x, dbToGain(ceilingDb));
        now = measure(x, false);
        if (std::fabs(now.integratedLufs - target.lufs) >= 0.15) {
            gainDb += target.lufs - now.integratedLufs;
            continue;
        }
        now = measure(x, true);
        const bool loudnessOk = std::fabs(now.integratedLufs - target.lufs) < 0.15;
        const bool peakOk = now.truePeakDb <= target.truePeakDb;
        if (loudnessOk && peakOk) {
            break;
        }
        if (!peakOk) {
            ceilingDb -= now.truePeakDb - target.truePeakDb + 0.05;
        }
    }
    return now;
}

}  // namespace songgen
