// SPDX-License-Identifier: GPL-3.0-or-later
// Turns a score into sound: one voice per note or drum hit, mixed into a dry
// stereo bus and two effect sends (reverb, echo).

#include "dsp.h"
#include "song.h"

#include <cmath>

namespace songgen {

namespace {

// Builds the whole song in one offline pass: notes and drum hits are synthesised one at a time
// into a scratch buffer, scaled, panned and added to a dry bus and to mono effect sends. Pitched
// notes go through renderNote, which picks a voice that adds its samples to zeroed buffers, while
// drum hits go through renderDrum. The kick hits are scanned before the notes, because ducked
// parts read the gain curve made from them. Echo and reverb run once at the end over the finished
// sends. Timing jitter and the voices draw from one shared random generator, so the order of
// parts, notes and hits affects the sound.
constexpr double kRate = kSampleRate;

struct Stereo {
    std::vector<float> left, right;
    explicit Stereo(size_t n) : left(n, 0.0f), right(n, 0.0f) {}
};

// How long an instrument keeps sounding after its note is released.
double releaseTail(Instrument inst) {
    // render adds this to the held time to size the note's buffer. The buffer ends there whatever
    // the level, so a tail too short for its voice is heard as a cut.
    switch (inst) {
        case Instrument::Piano: return 0.8;
        case Instrument::EPiano: return 0.9;
        case Instrument::Pad: return 3.5;
        case Instrument::Strings: return 2.2;
        case Instrument::Brass: return 1.2;
        case Instrument::Pluck: return 1.0;
        case Instrument::Bell: return 5.0;
        case Instrument::Glock: return 2.5;
        case Instrument::Bass: return 0.6;
        case Instrument::SubBass: return 0.6;
        case Instrument::PluckBass: return 0.6;
        case Instrument::Lead: return 1.0;
        case Instrument::Flute: return 1.2;
        case Instrument::Tanpura: return 4.0;
        case Instrument::Stab: return 0.5;
    }
    // The cases cover the whole enum, so this is reached only for a value outside it. Leaving out
    // `default` lets compilers warn when a new instrument has no case.
    return 1.0;
}

// ---- Pitched voices. Each writes `n` samples of one note into l/r (added). ----

void piano(double f0, float vel, double hold, Rng& rng, float* l, float* r, size_t n) {
    // Keeps the top partial near or below 8 kHz: up to 1000 Hz a note gets all eight, at 2093 Hz
    // 8000 / 2093 = 3.8 gives three. The upper bound must match the array size below.
    const int partials = std::clamp(static_cast<int>(8000.0 / f0), 1, 8);
    // Low strings ring longer: 3.2 s time constant at 220 Hz, about 6.9 s at 55 Hz and 1.5 s at
    // 880 Hz.
    const double tau0 = std::clamp(3.2 * std::pow(220.0 / f0, 0.55), 0.7, 7.0);
    // The exponent of the partials' roll-off, so smaller is brighter. At velocity 1 it is 1.1 and
    // the second partial starts at 0.47 of the first; at velocity 0 it is 1.9 and gives 0.27.
    const double bright = 1.9 - 0.8 * vel;
    constexpr double kInharmonic = 0.00035;
    std::array<double, 8> inc{}, phase{}, amp{}, decay{};
    double norm = 0.0;
    for (int k = 1; k <= partials; ++k) {
        const int i = k - 1;
        // String stiffness pushes the partials sharp, more so higher up: the eighth sits at 8 *
        // sqrt(1 + 0.00035 * 64) = 8.09 times f0 instead of 8.
        inc[i] = f0 * k * std::sqrt(1.0 + kInharmonic * k * k) / kRate;
        phase[i] = rng.uniform();
        amp[i] = std::pow(k, -bright);
        // Per-sample factor for an exponential decay. The time constant shrinks with k, so the
        // eighth partial dies 1 + 0.45 * 7 = 4.15 times as fast as the first and the tone darkens
        // as it rings.
        decay[i] = std::exp(-1.0 / (kRate * tau0 / (1.0 + 0.45 * (k - 1))));
        norm += amp[i];
    }
    for (int i = 0; i < partials; ++i) {
        // The starting amplitudes now sum to 1, so velocity and the number of partials change the
        // colour without raising the possible peak.
        amp[i] /= norm;
    }
    OnePole hammer;
    hammer.setCutoff(1500.0 + 3000.0 * vel);
    const size_t holdN = static_cast<size_t>(hold * kRate);
    // After release the note is damped with a 0.12 s time constant; over the 0.8 s tail from
    // releaseTail that reaches about 0.0013, or -58 dB.
    const double damper = std::exp(-1.0 / (kRate * 0.12));
    double damp = 1.0;
    int active = partials;
    double beat = 0.0;  // slow beating between the unison strings
    for (size_t s = 0; s < n; ++s) {
        float v = 0.0f;
        for (int i = 0; i < active; ++i) {
            v += static_cast<float>(amp[i]) * sine(phase[i]);
            phase[i] += inc[i];
            amp[i] *= decay[i];
        }
        // Upper partials die first; stop computing them once inaudible.
        while (active > 1 && amp[active - 1] < 1e-5) {
            --active;
        }
        beat += 0.7 / kRate;
        v *= 0.92f + 0.08f * sine(beat);
        const double t = s / kRate;
        if (t < 0.01) {
            v += hammer.lowpass(rng.noise()) * static_cast<float>(0.25 * std::exp(-t / 0.003));
        }
        if (s > holdN) {
            damp *= damper;
            if (damp < 1e-4) {
                break;
            }
        }
        // The partials start at random phases, so without this 2 ms ramp from zero the note would
        // open with a step, heard as a click.
        const float a = static_cast<float>(damp * std::min(1.0, t / 0.002));
        l[s] += v * a;
        r[s] += v * a;
    }
}

// Phase modulation with carrier and modulator both at f, which keeps the spectrum harmonic. The
// index fades faster than the note, so it starts bright and mellows, and a short partial at 13.9 f
// adds the strike. The envelope sustains at 0, so a held note still dies away, sooner for high
// notes: tau is 2.0 s at 261 Hz and 1.15 s at 1044 Hz.
void epiano(double f, float vel, double hold, Rng&, float* l, float* r, size_t n) {
    double pc = 0.0, pm = 0.0, pt = 0.0;
    const double tau = std::clamp(2.0 * std::pow(261.0 / f, 0.4), 0.6, 4.0);
    Decay indexEnv(0.35), tineEnv(0.05);
    Envelope env(Adsr{0.003, tau, 0.0, 0.18}, hold);
    for (size_t s = 0; s < n; ++s) {
        const double index = (0.12 + 0.35 * vel) * indexEnv.next();
        const float tine = 0.12f * vel * tineEnv.next() * sine(pt);
        float v = sine(pc + index * sine(pm)) + tine;
        v *= env.next();
        l[s] += v;
        r[s] += v;
        pc += f / kRate;
        pm += f / kRate;
        pt += 13.9 * f / kRate;
    }
}

// Detuned saw ensemble, three or four per side, through a low-pass.
void ensemble(double f, float vel, double hold, Rng& rng, float* l, float* r, size_t n,
              bool strings) {
    constexpr int kVoices = 4;
    // The sides use different offsets, so their beating differs and the sound spreads in stereo.
    // Twelve cents is a ratio of 2^(12/1200) = 1.007, about 3 Hz at 440 Hz.
    const double detuneCents[2][kVoices] = {{-11, 3, 9, -4}, {-7, -2, 12, 5}};
    SawOsc osc[2][kVoices];
    Svf filter[2];
    for (auto& side : osc) {
        for (auto& o : side) {
            // Random phases keep the eight saws from starting aligned, which would give a sharp
            // edge at the onset and the same beating on each note.
            o.phase = rng.uniform();
        }
    }
    Envelope env(
        strings ? Adsr{0.25 + 0.25 * (1.0 - vel), 1.0, 0.9, 0.45} : Adsr{0.7, 1.5, 0.85, 1.1},
        hold);
    double ratio[2][kVoices];
    for (int side = 0; side < 2; ++side) {
        for (int k = 0; k < kVoices; ++k) {
            ratio[side][k] = std::exp2(detuneCents[side][k] / 1200.0);
        }
    }
    // The pad's cutoff follows pitch only up to 600 Hz, where 700 + 2.5 * 600 meets the 2200 Hz
    // cap; the strings' cutoff keeps rising.
    const double baseCut = strings ? 1400.0 + 2.0 * f : std::min(2200.0, 700.0 + 2.5 * f);
    double vib = 0.0;
    for (size_t s = 0; s < n; ++s) {
        const double t = s / kRate;
        // Coefficients are refreshed every 16 samples, about 2750 times a second, to save work.
        // The test also holds at s = 0, so the filters are set before their first sample; keep
        // that if the interval changes.
        if (s % 16 == 0) {
            const double swell = strings ? 0.6 + 0.4 * std::min(1.0, t / 0.8) : 1.0;
            const double cut = baseCut * swell * (0.85 + 0.15 * sine(t * 0.21));
            filter[0].set(cut, 0.75);
            filter[1].set(cut * 1.03, 0.75);
        }
        double mod = 1.0;
        if (strings) {
            // Vibrato is held back for 0.25 s and reaches full depth at 0.85 s, so short notes
            // stay straight. Full depth is 0.65 percent, about 11 cents each way.
            const double depth = 0.0065 * std::min(1.0, std::max(0.0, t - 0.25) / 0.6);
            mod = 1.0 + depth * sine(vib);
            vib += 5.3 / kRate;
        }
        const float a = env.next() * 0.28f;
        for (int side = 0; side < 2; ++side) {
            float v = 0.0f;
            for (int k = 0; k < kVoices; ++k) {
                const double dt = f * mod * ratio[side][k] / kRate;
                v += osc[side][k].next(dt);
            }
            (side == 0 ? l : r)[s] += filter[side].process(v) * a;
        }
    }
}

// Two saws 0.6 percent apart through a low-pass whose cutoff is a multiple of the pitch, driven by
// its own envelope. At 220 Hz and velocity 1 an envelope value of 1 gives 220 * 7.2 = 1584 Hz, and
// 0.45 gives 858 Hz, so the tone opens on the attack and then settles.
void brass(double f, float vel, double hold, Rng& rng, float* l, float* r, size_t n) {
    SawOsc a{rng.uniform()}, b{rng.uniform()};
    Svf filter;
    Envelope amp(Adsr{0.06, 0.8, 0.8, 0.25}, hold);
    Envelope bright(Adsr{0.09, 0.5, 0.45, 0.3}, hold);
    for (size_t s = 0; s < n; ++s) {
        const float b2 = bright.next();
        if (s % 16 == 0) {
            filter.set(f * (1.2 + (3.0 + 3.0 * vel) * b2), 0.9);
        }
        const float v = filter.process(a.next(f * 0.997 / kRate) + b.next(f * 1.003 / kRate));
        const float out = v * amp.next() * 0.45f;
        l[s] += out;
        r[s] += out;
    }
}

// Plucked string with a fractional delay for exact tuning.
void pluckString(double f, float vel, double hold, Rng& rng, float* l, float* r, size_t n,
                 double t60, double brightness) {
    const double period = kRate / f;
    const size_t len = static_cast<size_t>(period - 0.5);
    const double frac = period - 0.5 - static_cast<double>(len);
    const float ap = static_cast<float>((1.0 - frac) / (1.0 + frac));
    std::vector<float> line(len + 1, 0.0f);
    OnePole excite;
    // Velocity sets the brightness of the initial noise burst: with 6000 Hz passed in, the cutoff
    // is 6000 Hz at velocity 1 and 4200 Hz at 0.5.
    excite.setCutoff(brightness * (0.4 + 0.6 * vel));
    for (float& x : line) {
        x = excite.lowpass(rng.noise());
    }
    // Loop gain per pass for a 60 dB fall in t60 seconds, taking about f passes a second. At 220
    // Hz and 2.5 s that is 550 passes, so 10^(-3/550) = 0.9875. The next line does the same for
    // 0.12 s, used once the note is released.
    const float ringing = static_cast<float>(std::pow(10.0, -3.0 / (f * t60)));
    const float muted = static_cast<float>(std::pow(10.0, -3.0 / (f * 0.12)));
    const size_t holdN = static_cast<size_t>(hold * kRate);
    size_t pos = 0;
    float prev = 0.0f, apState = 0.0f, apIn = 0.0f;
    for (size_t s = 0; s < n; ++s) {
        const float x = line[pos];
        // Averaging neighbouring samples is the string's low-pass: it takes more from high
        // harmonics on each pass, so they fade before the fundamental.
        float y = 0.5f * (x + prev) * (s < holdN ? ringing : muted);
        prev = x;
        // First-order allpass for the fractional part of the period.
        const float out = ap * y + apIn - ap * apState;
        apIn = y;
        apState = out;
        line[pos] = out;
        if (++pos > len) {
            pos = 0;
        }
        const float v = x * vel * 0.9f;
        l[s] += v;
        r[s] += v;
    }
}

// The unnamed parameter is the held time: the strike rings by its own decays and ignores the
// release, so a longer note only gets a longer buffer. The modulator at 1.41 f gives inharmonic,
// metallic sidebands. The hum an octave below decays 1.3 times as slowly and is left sounding
// last.
void bell(double f, float vel, double, Rng& rng, float* l, float* r, size_t n, double tau) {
    double pc = rng.uniform(), pm = 0.0, ph = 0.0;
    Decay indexEnv(1.2), humEnv(tau * 1.3), env(tau);
    for (size_t s = 0; s < n; ++s) {
        const double t = s / kRate;
        const double index = (0.25 + 0.5 * vel) * indexEnv.next() + 0.05;
        const float hum = 0.35f * sine(ph) * humEnv.next();
        const float v = (sine(pc + index * sine(pm)) * env.next() + hum) *
                        static_cast<float>(std::min(1.0, t / 0.001)) * 0.7f;
        l[s] += v;
        r[s] += v;
        pc += f / kRate;
        pm += 1.41 * f / kRate;
        ph += 0.5 * f / kRate;
    }
}

// Sums four sines at the mode ratios of a free bar, the higher ones quieter and shorter, so the
// strike starts bright and ends near a pure tone. The held time is ignored, and the phases start
// at zero, so no fade-in is used.
void glock(double f, float vel, double, Rng&, float* l, float* r, size_t n) {
    constexpr double kRatio[] = {1.0, 2.76, 5.40, 8.93};
    constexpr double kAmp[] = {1.0, 0.3, 0.12, 0.05};
    constexpr double kTau[] = {1.1, 0.35, 0.15, 0.06};
    double phase[4] = {};
    Decay env[4] = {Decay(kTau[0]), Decay(kTau[1]), Decay(kTau[2]), Decay(kTau[3])};
    for (size_t s = 0; s < n; ++s) {
        float v = 0.0f;
        for (int k = 0; k < 4; ++k) {
            const float e = env[k].next();
            // Leaves out partials too close to half the sample rate, where they would soon fold
            // back as false tones. At 2093 Hz the fourth would be at 18.7 kHz and is dropped,
            // while the third at 11.3 kHz stays.
            if (f * kRatio[k] < 18000.0) {
                v += static_cast<float>(kAmp[k]) * e * sine(phase[k]);
            }
            phase[k] += f * kRatio[k] / kRate;
        }
        v *= 0.6f * (0.7f + 0.3f * vel);
        l[s] += v;
        r[s] += v;
    }
}

// Adds a filtered saw to a sine at the same pitch, not an octave lower, so the fundamental stays
// firm while the saw's filter closes. The filter is updated every 8 samples because its sweep is
// quick.
void bass(double f, float vel, double hold, Rng& rng, float* l, float* r, size_t n) {
    SawOsc saw{rng.uniform()};
    double sub = 0.0;
    Svf filter;
    Envelope amp(Adsr{0.004, 0.35, 0.75, 0.06}, hold);
    Decay bright(0.12);
    for (size_t s = 0; s < n; ++s) {
        const float b = bright.next();
        if (s % 8 == 0) {
            filter.set(f * 1.6 + 900.0 * vel * b, 1.1);
        }
        float v = 0.55f * filter.process(saw.next(f / kRate)) + 0.6f * sine(sub);
        sub += f / kRate;
        // Saturation comes before the envelope, so the drive stays constant and the note doesn't
        // turn cleaner as it fades.
        v = std::tanh(1.3f * v) * amp.next();
        l[s] += v;
        r[s] += v;
    }
}

void subBass(double f, float, double hold, Rng&, float* l, float* r, size_t n) {
    double p = 0.0;
    Envelope amp(Adsr{0.003, 0.5, 0.85, 0.07}, hold);
    for (size_t s = 0; s < n; ++s) {
        float v = sine(p) + 0.15f * sine(2.0 * p);
        p += f / kRate;
        v = std::tanh(1.5f * v) * amp.next() * 0.8f;
        l[s] += v;
        r[s] += v;
    }
}

// Two saws 0.7 percent apart plus a pulse an octave below. All three take their pitch from `ff`,
// so the vibrato, which starts after 0.22 s, moves them together. At 440 Hz and velocity 1 the
// cutoff is 5000 Hz for a `b2` of 1 and sinks towards 2200 Hz.
void lead(double f, float vel, double hold, Rng& rng, float* l, float* r, size_t n) {
    SawOsc a{rng.uniform()}, b{rng.uniform()};
    PulseOsc c{rng.uniform()};
    Svf filter;
    Envelope amp(Adsr{0.012, 0.3, 0.72, 0.14}, hold);
    Decay bright(0.25);
    double vib = 0.0;
    for (size_t s = 0; s < n; ++s) {
        const double t = s / kRate;
        const float b2 = bright.next();
        if (s % 16 == 0) {
            filter.set(1100.0 + 2.5 * f + 2800.0 * vel * b2, 0.8);
        }
        const double depth = 0.007 * std::min(1.0, std::max(0.0, t - 0.22) / 0.4);
        const double ff = f * (1.0 + depth * sine(vib));
        vib += 5.6 / kRate;
        const float v = a.next(ff * 0.9965 / kRate) + b.next(ff * 1.0035 / kRate) +
                        0.5f * c.next(ff * 0.5 / kRate, 0.35);
        const float out = filter.process(v) * amp.next() * 0.3f;
        l[s] += out;
        r[s] += out;
    }
}

void flute(double f, float vel, double hold, Rng& rng, float* l, float* r, size_t n) {
    double p = rng.uniform(), vib = 0.0;
    Svf breath;
    breath.set(f * 2.0, 2.0);
    Envelope amp(Adsr{0.08, 0.4, 0.85, 0.16}, hold);
    Decay chiffEnv(0.05);
    for (size_t s = 0; s < n; ++s) {
        const double t = s / kRate;
        const double depth = 0.005 * std::min(1.0, std::max(0.0, t - 0.3) / 0.5);
        p += f * (1.0 + depth * sine(vib)) / kRate;
        vib += 4.8 / kRate;
        // Called to advance the filter; the returned value is dropped and band() is read below, so
        // this must come first in each sample. The band stays fixed at twice the note's pitch and
        // does not follow the vibrato.
        breath.process(rng.noise());
        const float chiff = chiffEnv.next();
        const float v = sine(p) + 0.22f * sine(2.0 * p) + 0.06f * sine(3.0 * p) +
                        (0.09f + 0.3f * chiff) * breath.band();
        const float out = v * amp.next() * (0.75f + 0.25f * vel) * 0.7f;
        l[s] += out;
        r[s] += out;
    }
}

// A drone string whose bright buzz sinks slowly after each pluck.
void tanpura(double f, float vel, double, Rng& rng, float* l, float* r, size_t n) {
    PulseOsc pulse{rng.uniform()};
    SawOsc saw{rng.uniform()};
    Svf formant, tone;
    tone.set(3200.0, 0.7);
    Decay buzz(1.3), ring(3.0);
    for (size_t s = 0; s < n; ++s) {
        const double t = s / kRate;
        const float z = buzz.next();
        if (s % 16 == 0) {
            // The resonance slides from 12 f towards 3 f as `z` falls from 1 to 0, so at 130 Hz
            // from 1560 to 390 Hz; this is the sinking buzz.
            formant.set(f * (3.0 + 9.0 * z), 3.0);
        }
        const float src = 0.6f * pulse.next(f / kRate, 0.12) + 0.4f * saw.next(f * 1.001 / kRate);
        formant.process(src);
        const float v = tone.process(0.5f * formant.band() + 0.12f * src);
        const float env = ring.next() * static_cast<float>(std::min(1.0, t / 0.01));
        l[s] += v * env * vel * 0.8f;
        r[s] += v * env * vel * 0.8f;
    }
}

void stab(double f, float vel, double hold, Rng& rng, float* l, float* r, size_t n) {
    SawOsc a{rng.uniform()}, b{rng.uniform()};
    Svf filter;
    Envelope amp(Adsr{0.003, 0.16, 0.25, 0.08}, hold);
    Decay bright(0.09);
    for (size_t s = 0; s < n; ++s) {
        const float b2 = bright.next();
        if (s % 8 == 0) {
            // The cutoff doesn't depend on pitch, so the notes of a chord struck at one velocity
            // close together, from 4300 Hz towards 500 Hz at velocity 1.
            filter.set(500.0 + 3800.0 * vel * b2, 1.2);
        }
        const float v = filter.process(a.next(f * 0.995 / kRate) + b.next(f * 1.005 / kRate));
        const float out = v * amp.next() * 0.35f;
        l[s] += out;
        r[s] += out;
    }
}

// Maps an instrument to its voice and the fixed settings that tell apart instruments sharing one.
// The voices add to l and r, so the caller must pass zeroed buffers of at least n samples.
void renderNote(Instrument inst, double f, float vel, double hold, Rng& rng, float* l, float* r,
                size_t n) {
    switch (inst) {
        case Instrument::Piano: return piano(f, vel, hold, rng, l, r, n);
        case Instrument::EPiano: return epiano(f, vel, hold, rng, l, r, n);
        case Instrument::Pad: return ensemble(f, vel, hold, rng, l, r, n, false);
        case Instrument::Strings: return ensemble(f, vel, hold, rng, l, r, n, true);
        case Instrument::Brass: return brass(f, vel, hold, rng, l, r, n);
        case Instrument::Pluck: return pluckString(f, vel, hold, rng, l, r, n, 2.5, 6000.0);
        // Bells below 400 Hz ring nearly twice as long as higher ones.
        case Instrument::Bell: return bell(f, vel, hold, rng, l, r, n, f < 400 ? 3.0 : 1.6);
        case Instrument::Glock: return glock(f, vel, hold, rng, l, r, n);
        case Instrument::Bass: return bass(f, vel, hold, rng, l, r, n);
        case Instrument::SubBass: return subBass(f, vel, hold, rng, l, r, n);
        case Instrument::PluckBass: {
            // Two layers in the same buffers: a darker, shorter string than Pluck uses, then a
            // sine bass added on top. This works only because voices add and don't overwrite.
            pluckString(f, vel, hold, rng, l, r, n, 1.6, 1200.0);
            return subBass(f, vel * 0.5f, hold, rng, l, r, n);
        }
        case Instrument::Lead: return lead(f, vel, hold, rng, l, r, n);
        case Instrument::Flute: return flute(f, vel, hold, rng, l, r, n);
        case Instrument::Tanpura: return tanpura(f, vel, hold, rng, l, r, n);
        case Instrument::Stab: return stab(f, vel, hold, rng, l, r, n);
    }
}

// ---- Drums: each returns one mono hit. ----

// Six detuned square waves, the classic recipe for a metallic hat or cymbal.
float metal(double t) {
    constexpr double kFreq[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    float v = 0.0f;
    for (double fr : kFreq) {
        // The phase comes straight from the time, with no stored state, so the pattern is the same
        // on each hit and only the added noise varies. The factor 2.7 shifts the set up, for
        // example 205.3 to 554 Hz.
        const double x = t * fr * 2.7;
        v += x - std::floor(x) < 0.5 ? 1.0f : -1.0f;
    }
    return v / 6.0f;
}

// Sets the buffer size and so where the hit is cut. A riser gets 0.3 s beyond its length for its
// 0.05 s fade: four beats at 120 bpm give 2.3 s.
double drumLength(const DrumHit& hit, double secondsPerBeat) {
    switch (hit.drum) {
        case Drum::Crash: return 3.0;
        case Drum::Riser: return hit.length * secondsPerBeat + 0.3;
        case Drum::Taiko: return 1.6;
        case Drum::FingerCymbal: return 2.5;
        case Drum::HatOpen: return 0.8;
        default: return 0.7;
    }
}

// Fills `out` with one hit as long as the vector. Velocity is applied here, unlike in the pitched
// path, so render must not apply it again. The vector must arrive zeroed, because the jingle adds
// to it while the other drums overwrite.
void renderDrum(const DrumHit& hit, double secondsPerBeat, Rng& rng, std::vector<float>& out) {
    const size_t n = out.size();
    Svf svf;
    OnePole hp1, hp2, lp;
    double phase = 0.0;
    const float vel = hit.velocity;
    switch (hit.drum) {
        case Drum::Kick:
            lp.setCutoff(3000.0);
            for (size_t s = 0; s < n; ++s) {
                const double t = s / kRate;
                // The pitch drops from 166 to 46 Hz, passing 90 Hz after 32 ms. The phase is
                // accumulated because the frequency changes; multiplying it by t would bend the
                // sweep.
                phase += (46.0 + 120.0 * std::exp(-t / 0.032)) / kRate;
                const float body = sine(phase) * static_cast<float>(std::exp(-t / 0.3));
                const float click =
                    lp.lowpass(rng.noise()) * static_cast<float>(std::exp(-t / 0.002));
                out[s] = std::tanh(1.8f * (body + 0.5f * click)) * vel;
            }
            break;
        case Drum::Snare:
            hp1.setCutoff(1400.0);
            for (size_t s = 0; s < n; ++s) {
                const double t = s / kRate;
                const float tone = (0.6f * sine(185.0 * t) + 0.3f * sine(330.0 * t)) *
                                   static_cast<float>(std::exp(-t / 0.055));
                const float noise =
                    hp1.highpass(rng.noise()) * static_cast<float>(std::exp(-t / 0.14));
                out[s] = (0.7f * tone + 0.8f * noise) * vel;
            }
            break;
        case Drum::Clap:
            svf.set(1300.0, 1.4);
            for (size_t s = 0; s < n; ++s) {
                const double t = s / kRate;
                double env = 0.0;
                // Three 5 ms bursts 11 ms apart imitate several hands; the longer tail from 31 ms
                // on stands for the room.
                for (double at : {0.0, 0.011, 0.022}) {
                    if (t >= at) {
                        env += std::exp(-(t - at) / 0.005);
                    }
                }
                if (t >= 0.031) {
                    env += 0.8 * std::exp(-(t - 0.031) / 0.12);
                }
                svf.process(rng.noise());
                out[s] = svf.band() * static_cast<float>(env) * 1.6f * vel;
            }
            break;
        case Drum::HatClosed:
        case Drum::HatOpen:
        case Drum::Tambourine:
        case Drum::Crash: {
            const double tau = hit.drum == Drum::HatClosed ? 0.035
                               : hit.drum == Drum::HatOpen ? 0.22
                               : hit.drum == Drum::Crash   ? 1.1
                                                           : 0.11;
            hp1.setCutoff(hit.drum == Drum::Crash ? 4000.0 : 7000.0);
            // Two one-pole high-passes in series give a steeper slope than one, keeping the
            // metal's low tones out of the hit.
            hp2.setCutoff(hit.drum == Drum::Crash ? 4000.0 : 7000.0);
            for (size_t s = 0; s < n; ++s) {
                const double t = s / kRate;
                float v = 0.5f * metal(t) + 0.6f * rng.noise();
                if (hit.drum == Drum::Tambourine) {
                    // A second shake: the gain peaks at 1.8 at 30 ms, against 1.04 at the start.
                    v *= 1.0f + 0.8f * std::exp(-static_cast<float>(std::fabs(t - 0.03)) / 0.01f);
                }
                v = hp2.highpass(hp1.highpass(v));
                const double attack = hit.drum == Drum::Crash ? std::min(1.0, t / 0.004) : 1.0;
                out[s] = v * static_cast<float>(std::exp(-t / tau) * attack) * vel;
            }
            break;
        }
        case Drum::Shaker:
            hp1.setCutoff(5000.0);
            svf.set(8500.0, 1.0);
            for (size_t s = 0; s < n; ++s) {
                const double t = s / kRate;
                svf.process(hp1.highpass(rng.noise()));
                const double env =
                    std::min(1.0, t / 0.012) * std::exp(-std::max(0.0, t - 0.012) / 0.045);
                out[s] = svf.band() * static_cast<float>(env) * 1.4f * vel;
            }
            break;
        case Drum::Jingle:
            for (int bellIndex = 0; bellIndex < 4; ++bellIndex) {
                // The four small bells start up to 30 ms apart and slightly off pitch, so each hit
                // differs. Their tails overlap, which is why the samples are added.
                const double at = rng.range(0.0, 0.03);
                const double fr = 2600.0 + 900.0 * bellIndex + rng.range(-80.0, 80.0);
                for (size_t s = static_cast<size_t>(at * kRate); s < n; ++s) {
                    const double t = s / kRate - at;
                    out[s] += 0.3f * vel * sine(fr * t) * static_cast<float>(std::exp(-t / 0.07));
                }
            }
            break;
        case Drum::Rim:
            for (size_t s = 0; s < n; ++s) {
                const double t = s / kRate;
                out[s] = (0.8f * sine(1700.0 * t) * static_cast<float>(std::exp(-t / 0.008)) +
                          0.5f * sine(520.0 * t) * static_cast<float>(std::exp(-t / 0.018))) *
                         vel;
            }
            break;
        case Drum::Tom:
        case Drum::FrameDrum:
        case Drum::Taiko: {
            // Only the tom follows the hit's pitch: 0 gives 105 Hz and 12 semitones give 210 Hz.
            // All three start 1.6 times higher and fall to this base.
            const double base = hit.drum == Drum::Taiko       ? 52.0
                                : hit.drum == Drum::FrameDrum ? 78.0
                                                              : 105.0 * std::exp2(hit.pitch / 12.0);
            const double tau = hit.drum == Drum::Taiko       ? 0.65
                               : hit.drum == Drum::FrameDrum ? 0.45
                                                             : 0.3;
            lp.setCutoff(hit.drum == Drum::Taiko ? 500.0 : 1200.0);
            svf.set(900.0, 1.5);
            for (size_t s = 0; s < n; ++s) {
                const double t = s / kRate;
                phase += base * (1.0 + 0.6 * std::exp(-t / 0.045)) / kRate;
                // One draw feeds both filters, so these three drums use the same amount of the
                // random sequence, although only the frame drum uses the band output.
                const float noise = rng.noise();
                svf.process(noise);
                float v = sine(phase) * static_cast<float>(std::exp(-t / tau)) +
                          0.5f * lp.lowpass(noise) * static_cast<float>(std::exp(-t / 0.05));
                if (hit.drum == Drum::FrameDrum) {
                    v += 0.25f * svf.band() * static_cast<float>(std::exp(-t / 0.03));
                }
                out[s] = std::tanh(1.4f * v) * vel;
            }
            break;
        }
        case Drum::Riser: {
            const double len = hit.length * secondsPerBeat;
            for (size_t s = 0; s < n; ++s) {
                const double t = s / kRate;
                const double x = std::min(1.0, t / len);
                if (s % 16 == 0) {
                    // Sweeps by equal ratios, so the rise sounds even: halfway it is at 300 *
                    // sqrt(26.7) = 1549 Hz, not the midpoint of 4150 Hz.
                    svf.set(300.0 * std::pow(8000.0 / 300.0, x), 2.0);
                }
                svf.process(rng.noise());
                // The level grows with the square, 0.25 at halfway, reaches 1 at the end of the
                // length and fades from there without a jump.
                const double env = t <= len ? x * x : std::exp(-(t - len) / 0.05);
                out[s] = svf.band() * static_cast<float>(env) * 0.8f * vel;
            }
            break;
        }
        case Drum::FingerCymbal: {
            constexpr double kFreq[] = {2210.0, 3380.0, 5120.0, 7630.0};
            constexpr double kTau[] = {1.4, 0.9, 0.5, 0.25};
            for (size_t s = 0; s < n; ++s) {
                const double t = s / kRate;
                float v = 0.0f;
                for (int k = 0; k < 4; ++k) {
                    v += sine(kFreq[k] * t) * static_cast<float>(std::exp(-t / kTau[k]));
                }
                out[s] = 0.22f * v * vel * static_cast<float>(std::min(1.0, t / 0.0005));
            }
            break;
        }
    }
}

float drumPan(Drum d) {
    switch (d) {
        case Drum::HatClosed:
        case Drum::HatOpen: return 0.3f;
        case Drum::Shaker: return -0.35f;
        case Drum::Tambourine:
        case Drum::Jingle: return 0.45f;
        case Drum::Rim: return -0.15f;
        case Drum::FingerCymbal: return 0.25f;
        case Drum::Crash: return -0.2f;
        default: return 0.0f;
    }
}

// Linear balance between the drums, multiplied by the kit gain in render. A drum missing from the
// list would play at 1.0, as loud as the kick setting.
float drumGain(Drum d) {
    switch (d) {
        case Drum::Kick: return 1.0f;
        case Drum::Snare: return 0.55f;
        case Drum::Clap: return 0.45f;
        case Drum::HatClosed: return 0.22f;
        case Drum::HatOpen: return 0.18f;
        case Drum::Shaker: return 0.25f;
        case Drum::Tambourine: return 0.2f;
        case Drum::Jingle: return 0.35f;
        case Drum::Rim: return 0.3f;
        case Drum::Tom: return 0.6f;
        case Drum::FrameDrum: return 0.7f;
        case Drum::Taiko: return 0.9f;
        case Drum::Crash: return 0.2f;
        case Drum::Riser: return 0.2f;
        case Drum::FingerCymbal: return 0.35f;
    }
    return 1.0f;
}

// Constant-power panning: the squares of the gains always sum to 2, so loudness holds across the
// field. Centre gives 1 and 1, hard left 1.414 and 0. The clamp is needed because part and note
// pans are added and can pass 1.
void panGains(float pan, float& gl, float& gr) {
    const double a = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
    gl = static_cast<float>(std::cos(a) * std::sqrt(2.0));
    gr = static_cast<float>(std::sin(a) * std::sqrt(2.0));
}

}  // namespace

std::vector<float> render(const Song& song) {
    const double spb = song.secondsPerBeat();
    // Every bus has this length, and sounds running past it are cut. Eight 4/4 bars at 120 bpm
    // with a 4 s tail make 20 s, or 882,000 samples.
    const size_t total = static_cast<size_t>(std::ceil(song.durationSeconds() * kRate));
    Stereo dry(total);
    std::vector<float> reverbSend(total, 0.0f), delaySend(total, 0.0f);
    Rng rng(song.seed * 7919 + 17);

    // The pump that ducked parts follow: a dip after each kick, recovering in ~1/3 beat.
    std::vector<float> duck(total, 1.0f);
    for (const DrumHit& hit : song.drums.hits) {
        if (hit.drum != Drum::Kick) {
            continue;
        }
        const size_t start = static_cast<size_t>(hit.beat * spb * kRate);
        // The dip spans 0.45 beat, 9922 samples at 120 bpm, but the curve is already about 84
        // percent recovered after a third of a beat.
        const size_t len = static_cast<size_t>(0.45 * spb * kRate);
        for (size_t i = 0; i < len && start + i < total; ++i) {
            const double x = static_cast<double>(i) / len;
            // At velocity 1 the gain starts at 0.45, is 0.725 halfway and returns to 1 with a flat
            // end, so the recovery has no audible corner.
            const float g =
                static_cast<float>(1.0 - 0.55 * hit.velocity * (1.0 - x * x * (3.0 - 2.0 * x)));
            // Where dips overlap the deeper one wins; multiplying them would push the parts down
            // further with each close kick.
            duck[start + i] = std::min(duck[start + i], g);
        }
    }

    std::vector<float> bufL, bufR;
    for (const Part& part : song.parts) {
        const float partGain = dbToGain(part.gainDb);
        for (const Note& note : part.notes) {
            const double hold = note.length * spb;
            // The sum of two draws favours small shifts over large ones, up to about 6 ms either
            // way at the default. Both are drawn even when the jitter is 0, which keeps the random
            // sequence in step.
            const double jitter = part.timingJitter * (rng.uniform() + rng.uniform() - 1.0);
            const double startSec = std::max(0.0, note.beat * spb + jitter);
            const size_t start = static_cast<size_t>(startSec * kRate);
            // Must come before `total - start`, which is unsigned and would wrap to a huge length.
            if (start >= total) {
                continue;
            }
            const size_t n = std::min(
                total - start, static_cast<size_t>((hold + releaseTail(part.instrument)) * kRate));
            bufL.assign(n, 0.0f);
            bufR.assign(n, 0.0f);
            renderNote(part.instrument, midiToHz(note.pitch), note.velocity, hold, rng, bufL.data(),
                       bufR.data(), n);
            float gl, gr;
            panGains(part.pan + note.pan, gl, gr);
            // Velocity scales the level here for all instruments, so a voice that also multiplies
            // by it, such as pluckString, reacts more steeply.
            const float g = partGain * note.velocity;
            for (size_t i = 0; i < n; ++i) {
                const float d = part.ducked ? duck[start + i] : 1.0f;
                const float vl = bufL[i] * g * d, vr = bufR[i] * g * d;
                dry.left[start + i] += vl * gl;
                dry.right[start + i] += vr * gr;
                // The sends are taken after gain and ducking but before panning, so the effects
                // pump with the part while its position doesn't change their level.
                const float mono = 0.5f * (vl + vr);
                reverbSend[start + i] += mono * part.reverb;
                delaySend[start + i] += mono * part.delay;
            }
        }
    }

    const float kitGain = dbToGain(song.drums.gainDb);
    std::vector<float> hitBuf;
    for (const DrumHit& hit : song.drums.hits) {
        // Hits land exactly on the grid, without jitter or the clamp used for notes, so `beat`
        // must not be negative.
        const size_t start = static_cast<size_t>(hit.beat * spb * kRate);
        if (start >= total) {
            continue;
        }
        const size_t n = std::min(total - start, static_cast<size_t>(drumLength(hit, spb) * kRate));
        hitBuf.assign(n, 0.0f);
        renderDrum(hit, spb, rng, hitBuf);
        float gl, gr;
        panGains(drumPan(hit.drum), gl, gr);
        const float g = kitGain * drumGain(hit.drum);
        // The kick sends a fifth of the kit's level, 0.02 at the default 0.1, to keep the low end
        // from blurring.
        const float send = hit.drum == Drum::Kick ? song.drums.reverb * 0.2f : song.drums.reverb;
        for (size_t i = 0; i < n; ++i) {
            const float v = hitBuf[i] * g;
            dry.left[start + i] += v * gl;
            dry.right[start + i] += v * gr;
            reverbSend[start + i] += v * send;
        }
    }

    PingPongDelay echo(song.delayBeats * spb, song.delayFeedback);
    Reverb reverb(song.reverbSize, song.reverbDamping, song.reverbPredelay);
    // Each channel needs its own pair, as a filter carries its history from sample to sample. Two
    // 28 Hz high-passes in series remove offset and rumble.
    OnePole dcL, dcR, dcL2, dcR2;
    for (OnePole* f : {&dcL, &dcR, &dcL2, &dcR2}) {
        f->setCutoff(28.0);
    }
    // Samples can go beyond -1 to 1, since nothing here limits the sum; setting the final level is
    // left to the mastering pass.
    std::vector<float> out(total * 2);
    for (size_t i = 0; i < total; ++i) {
        float el, er, rl, rr;
        echo.process(delaySend[i], el, er);
        // The echo has to run first, because part of its output feeds the reverb so that the
        // repeats get a room as well.
        reverb.process(reverbSend[i] + 0.3f * (el + er), rl, rr);
        const float l = dry.left[i] + 0.6f * el + rl;
        const float r = dry.right[i] + 0.6f * er + rr;
        out[2 * i] = dcL2.highpass(dcL.highpass(l));
        out[2 * i + 1] = dcR2.highpass(dcR.highpass(r));
    }
    return out;
}

}  // namespace songgen
