// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score of one generated song: parts of notes, drum hits and the mix
// settings, all placed on a grid of beats.

#include <cstdint>
#include <string>
#include <vector>

namespace songgen {

enum class Instrument {
    Piano,      // struck strings, inharmonic partials
    EPiano,     // two-operator FM with a tine
    Pad,        // detuned saws through a slow low-pass, wide
    Strings,    // bowed ensemble with vibrato and swell
    Brass,      // saw with an opening filter
    Pluck,      // plucked string (Karplus-Strong)
    Bell,       // inharmonic additive bell
    Glock,      // bright mallet
    Bass,       // filtered saw and sub
    SubBass,    // round sine bass for dance music
    PluckBass,  // plucked low string
    Lead,       // saw lead with vibrato
    Flute,      // breathy sine lead
    Tanpura,    // buzzing drone string
    Stab,       // short filtered chord stab
};

enum class Drum {
    Kick,
    Snare,
    Clap,
    HatClosed,
    HatOpen,
    Shaker,
    Tambourine,
    Rim,
    Tom,
    Taiko,
    Crash,
    Jingle,
    Riser,
    FingerCymbal,
    FrameDrum,
};

struct Note {
    double beat = 0;    // onset, in beats from the song's first beat
    double length = 1;  // held length, in beats
    int pitch = 60;     // MIDI note number
    float velocity = 1;
    float pan = 0;  // -1 left .. 1 right, added to the part's pan
};

struct Part {
    Instrument instrument = Instrument::Piano;
    std::vector<Note> notes;
    float gainDb = 0;
    float pan = 0;
    float reverb = 0.2f;          // send level
    float delay = 0.0f;           // send level
    bool ducked = false;          // pumps under the kick
    double timingJitter = 0.006;  // seconds, for human feel
};

struct DrumHit {
    double beat = 0;
    Drum drum = Drum::Kick;
    float velocity = 1;
    double length = 0;  // beats; only risers use it
    float pitch = 0;    // semitones, for toms
};

struct DrumKit {
    std::vector<DrumHit> hits;
    float gainDb = 0;
    float reverb = 0.1f;
};

struct Song {
    std::string id;
    std::string title;
    std::string mood;
    double bpm = 120;
    int beatsPerBar = 4;
    int bars = 0;
    int introBars = 0;
    double tailSeconds = 4.0;  // after the last bar, for the final decay
    std::vector<Part> parts;
    DrumKit drums;
    double reverbSize = 0.6, reverbDamping = 0.4, reverbPredelay = 0.02;
    double delayBeats = 0.75;
    float delayFeedback = 0.35f;
    uint64_t seed = 1;

    double secondsPerBeat() const { return 60.0 / bpm; }
    double musicSeconds() const { return bars * beatsPerBar * secondsPerBeat(); }
    double durationSeconds() const { return musicSeconds() + tailSeconds; }
};

// Composes the song for one style id ("happy", "romantic", ...).
Song compose(const std::string& styleId);

// The style ids in catalogue order.
const std::vector<std::string>& styleIds();

// Renders the song to interleaved stereo at 44.1 kHz, before mastering.
std::vector<float> render(const Song& song);

}  // namespace songgen
