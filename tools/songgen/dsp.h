// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small signal-processing pieces for the song generator. Everything here is
// deterministic: the same inputs give the same samples on every run and thread.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace songgen {

// Turns pitches, gains and random draws into audio samples at one fixed rate of 44.1 kHz. The
// oscillators, filters, envelopes and echoes are stepped once per sample: a call returns the
// current value and moves the phase, filter memory or buffer position on. An instance therefore
// belongs to one voice or channel, and its calls must come in sample order. Coefficients depend on
// this rate and are worked out in constructors or setters, which keeps the per-sample calls cheap.
// The sine table is shared by all users but constant.
constexpr double kSampleRate = 44100.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Twelve semitones double the frequency: note 69 gives 440 Hz and 81 gives 880 Hz. Fractions work
// too, for detuning.
inline double midiToHz(double midi) { return 440.0 * std::exp2((midi - 69.0) / 12.0); }
// Amplitude decibels, so -20 dB gives 0.1 and 0 dB gives 1.
inline float dbToGain(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

// A seeded generator of our own, so the songs do not depend on how a standard
// library maps engine output to distributions.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed ^ 0x9E3779B97F4A7C15ULL) { next(); }
    uint64_t next() {
        // The state moves only by adding an odd constant, with unsigned wrap-around, so it passes
        // through every 64-bit value before repeating. The lines below scramble a copy and leave
        // the state alone.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, as many as a double holds exactly, and scales them into [0, 1); 1
    // itself never comes out.
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Truncation gives 0 to n - 1 for positive n: with n = 6, a draw of 0.99 becomes 5.
    int below(int n) { return static_cast<int>(uniform() * n); }
    // Uses one draw whatever p is, so changing a probability does not shift the random numbers
    // that follow.
    bool chance(double p) { return uniform() < p; }
    float noise() { return static_cast<float>(uniform() * 2.0 - 1.0); }

  private:
    uint64_t state_;
};

// Sine by table lookup with linear interpolation; phase in cycles (any value).
class SineTable {
  public:
    SineTable() {
        // Fills one entry past the cycle, so that at() can read values_[i + 1] when i is 4095.
        for (int i = 0; i <= kSize; ++i) {
            values_[i] = static_cast<float>(std::sin(kTwoPi * i / kSize));
        }
    }
    float at(double phase) const {
        // floor() rather than a cast makes negative phases wrap upwards: -0.25 becomes 0.75, index
        // 3072, where the sine is -1.
        const double p = (phase - std::floor(phase)) * kSize;
        const int i = static_cast<int>(p);
        const float f = static_cast<float>(p - i);
        return values_[i] + f * (values_[i + 1] - values_[i]);
    }

  private:
    static constexpr int kSize = 4096;
    std::array<float, kSize + 1> values_{};
};

// Constant once built, so rendering threads can read it without a lock.
inline const SineTable kSineTable;

inline float sine(double phase) { return kSineTable.at(phase); }

// Band-limited sawtooth (PolyBLEP); phase in cycles, dt = frequency / rate.
inline float polyBlep(double t, double dt) {
    // Just after the wrap: the correction starts at -1 for t = 0 and reaches 0 at t = dt.
    if (t < dt) {
        t /= dt;
        return static_cast<float>(t + t - t * t - 1.0);
    }
    // Just before the wrap: it rises from 0 at t = 1 - dt towards 1, then jumps to the -1 of the
    // branch above.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return static_cast<float>(t * t + t + t + 1.0);
    }
    return 0.0f;
}
struct SawOsc {
    double phase = 0.0;
    float next(double dt) {
        // The raw ramp falls from 1 to -1 at the wrap. Subtracting the correction brings both
        // sides to 0: 1 - 1 just before, -1 - (-1) at phase 0.
        const float v = static_cast<float>(2.0 * phase - 1.0) - polyBlep(phase, dt);
        phase += dt;
        // One subtraction is enough while dt stays at or below 1; it keeps the fraction, so the
        // pitch does not drift.
        if (phase >= 1.0) {
            phase -= 1.0;
        }
        return v;
    }
};
struct PulseOsc {
    double phase = 0.0;
    float next(double dt, double width = 0.5) {
        double p2 = phase + width;
        if (p2 >= 1.0) {
            p2 -= 1.0;
        }
        const float v = (phase < width ? 1.0f : -1.0f) + polyBlep(phase, dt) - polyBlep(p2, dt);
        phase += dt;
        if (phase >= 1.0) {
            phase -= 1.0;
        }
        return v;
    }
};

// State-variable filter (trapezoidal); cheap to retune every few samples.
class Svf {
  public:
    // Changes coefficients only and leaves the filter memory, so it can be called in the middle of
    // a note. q must not be zero; a higher q lowers the damping k_ and sharpens the resonance.
    void set(double cutoff, double q) {
        // tan() below grows without bound towards half the sample rate, so the cutoff stops at
        // 19845 Hz.
        cutoff = std::clamp(cutoff, 20.0, kSampleRate * 0.45);
        g_ = static_cast<float>(std::tan(std::numbers::pi * cutoff / kSampleRate));
        k_ = static_cast<float>(1.0 / q);
        a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
        a2_ = g_ * a1_;
        a3_ = g_ * a2_;
    }
    // Returns the low-pass output; band() and high() give the others of the same step.
    float process(float x) {
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        // The two integrator memories move on only after v1 and v2 have been computed from the old
        // ones.
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        band_ = v1;
        high_ = x - k_ * v1 - v2;
        return v2;
    }
    float band() const { return band_; }
    float high() const { return high_; }

  private:
    // With these starting values the low-pass output is silent, so set() has to run before
    // process().
    float g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
    float ic1_ = 0, ic2_ = 0, band_ = 0, high_ = 0;
};

struct OnePole {
    float z = 0.0f;
    float a = 0.0f;
    // Higher cutoffs give a smaller a: 3500 Hz gives about 0.61. At the default a = 0, lowpass()
    // passes its input through.
    void setCutoff(double hz) { a = static_cast<float>(std::exp(-kTwoPi * hz / kSampleRate)); }
    float lowpass(float x) { return z = x + a * (z - x); }
    // Runs lowpass() on the same memory, so calling both for one sample would step the filter
    // twice.
    float highpass(float x) { return x - lowpass(x); }
};

// Attack-decay-sustain-release for a note held `hold` seconds, stepped once per
// sample (linear attack, exponential decay and release).
struct Adsr {
    double attack = 0.005, decay = 0.2, sustain = 0.7, release = 0.2;
};

class Envelope {
  public:
    Envelope(const Adsr& p, double hold)
        : p_(p),
          holdLeft_(static_cast<long>(hold * kSampleRate)),
          attackStep_(1.0 / std::max(1.0, p.attack * kSampleRate)),
          decayMul_(std::exp(-1.0 / (p.decay * kSampleRate))),
          releaseMul_(std::exp(-1.0 / (p.release * kSampleRate))) {}
    float next() {
        // Release starts when the hold runs out, from whatever level was reached, so a note
        // shorter than its attack fades without a jump.
        if (holdLeft_-- > 0) {
            if (attacking_) {
                level_ += attackStep_;
                if (level_ >= 1.0) {
                    level_ = 1.0;
                    attacking_ = false;
                }
            } else {
                // Closes a fixed share of the gap to sustain per sample; after `decay` seconds
                // about 37% of the gap is left.
                level_ = p_.sustain + (level_ - p_.sustain) * decayMul_;
            }
        } else {
            level_ *= releaseMul_;
        }
        return static_cast<float>(level_);
    }

  private:
    Adsr p_;
    long holdLeft_;
    double attackStep_, decayMul_, releaseMul_;
    double level_ = 0.0;
    bool attacking_ = true;
};

// exp(-t / tau) stepped once per sample.
class Decay {
  public:
    explicit Decay(double tau) : mul_(std::exp(-1.0 / (tau * kSampleRate))) {}
    float next() {
        // Returns the value from before the step, so the first sample is exactly 1.
        const double v = value_;
        value_ *= mul_;
        return static_cast<float>(v);
    }

  private:
    double value_ = 1.0;
    double mul_;
};

// Stereo reverb after the well-known public-domain comb/allpass design, with a
// pre-delay and damping; lengths tuned for 44.1 kHz.
class Reverb {
  public:
    // The right side's buffers are 23 samples longer, so the two outputs differ although both get
    // the same mono input. A size from 0 to 1 gives feedback from 0.7 to 0.98; it must stay below
    // 1 or the tail would not die away.
    Reverb(double size, double damping, double predelaySeconds) {
        static constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static constexpr int kAllpasses[] = {556, 441, 341, 225};
        constexpr int kSpread = 23;
        for (int side = 0; side < 2; ++side) {
            for (int c : kCombs) {
                combs_[side].push_back(Comb(c + side * kSpread));
            }
            for (int a : kAllpasses) {
                allpasses_[side].push_back(Allpass(a + side * kSpread));
            }
        }
        feedback_ = static_cast<float>(0.7 + 0.28 * size);
        damp_ = static_cast<float>(damping * 0.4);
        // At least one slot, because process() takes the position modulo this size.
        predelay_.assign(std::max<size_t>(1, static_cast<size_t>(predelaySeconds * kSampleRate)),
                         0.0f);
    }
    // Gives the reverberated signal only; the caller adds the dry one. Combs run side by side and
    // are summed, then the allpasses follow in series.
    void process(float in, float& outL, float& outR) {
        // Reads the slot before overwriting it, which yields the input from a full buffer length
        // ago. The small factor makes room for the sum of eight resonating combs.
        const float x = predelay_[pos_] * 0.015f;
        predelay_[pos_] = in;
        pos_ = (pos_ + 1) % predelay_.size();
        float out[2] = {0.0f, 0.0f};
        for (int side = 0; side < 2; ++side) {
            for (Comb& c : combs_[side]) {
                out[side] += c.process(x, feedback_, damp_);
            }
            for (Allpass& a : allpasses_[side]) {
                out[side] = a.process(out[side]);
            }
        }
        outL = out[0];
        outR = out[1];
    }

  private:
    struct Comb {
        explicit Comb(int n) : buf(static_cast<size_t>(n), 0.0f) {}
        float process(float x, float fb, float damp) {
            const float y = buf[i];
            // A low-pass inside the feedback loop, so high frequencies fade faster than low ones.
            store = y * (1.0f - damp) + store * damp;
            buf[i] = x + store * fb;
            if (++i == buf.size()) {
                i = 0;
            }
            return y;
        }
        std::vector<float> buf;
        size_t i = 0;
        float store = 0.0f;
    };
    struct Allpass {
        explicit Allpass(int n) : buf(static_cast<size_t>(n), 0.0f) {}
        float process(float x) {
            const float b = buf[i];
            buf[i] = x + b * 0.5f;
            if (++i == buf.size()) {
                i = 0;
            }
            return b - x;
        }
        std::vector<float> buf;
        size_t i = 0;
    };
    std::vector<Comb> combs_[2];
    std::vector<Allpass> allpasses_[2];
    std::vector<float> predelay_;
    size_t pos_ = 0;
    float feedback_ = 0.84f, damp_ = 0.2f;
};

// Tempo-synced ping-pong echo with darkening repeats.
class PingPongDelay {
  public:
    // `seconds` must cover at least one sample, since process() indexes the buffers directly.
    PingPongDelay(double seconds, float feedback)
        : left_(static_cast<size_t>(seconds * kSampleRate), 0.0f),
          right_(left_.size(), 0.0f),
          feedback_(feedback) {
        tone_[0].setCutoff(3500.0);
        tone_[1].setCutoff(3500.0);
    }
    void process(float in, float& outL, float& outR) {
        const float l = left_[i_];
        const float r = right_[i_];
        // Input enters on the left only, and each side feeds the other. With feedback 0.5 and the
        // low-pass ignored, a click comes out left at 1, right at 0.5, then left at 0.25, one
        // delay apart.
        left_[i_] = tone_[0].lowpass(in + r * feedback_);
        right_[i_] = tone_[1].lowpass(l * feedback_);
        if (++i_ == left_.size()) {
            i_ = 0;
        }
        outL = l;
        outR = r;
    }

  private:
    // left_ must stay declared before right_, whose size is taken from it during construction.
    std::vector<float> left_, right_;
    float feedback_;
    OnePole tone_[2];
    size_t i_ = 0;
};

}  // namespace songgen
