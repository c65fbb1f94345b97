// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the score of each style's song: a form of sections, chord progressions
// voiced with smooth voice leading, bass and accompaniment patterns, a melody
// built from motifs that return and vary, and drum grooves by section energy.

#include "dsp.h"
#include "song.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace songgen {

namespace {

// The section type picks the progression, the drum groove, the melody's motif and part, and which
// accompanying layers play. Intro, Verse and Outro share the verse progression; Break uses the
// bridge.
enum class Sec { Intro, Verse, Chorus, Break, Outro };

struct Section {
    Sec type;
    int bars;
};

struct Chord {
    int root;                // semitones above the key's tonic
    std::vector<int> tones;  // intervals above the root
};

const std::vector<int> kMaj = {0, 4, 7};
const std::vector<int> kMin = {0, 3, 7};
const std::vector<int> kMaj7 = {0, 4, 7, 11};
const std::vector<int> kMin7 = {0, 3, 7, 10};
const std::vector<int> kDom7 = {0, 4, 7, 10};
const std::vector<int> kAdd9 = {0, 4, 7, 14};
const std::vector<int> kSus2 = {0, 2, 7};
const std::vector<int> kSus4 = {0, 5, 7};

enum class BassStyle { Eighths, RootFifth, Halves, Whole, Offbeat, Travel, Drive };
enum class CompStyle { Sustain, Arpeggio, QuarterArp, PopStabs, Strum, OffStabs, Bouncy, Ostinato };

// One 16-step bar per drum; 'x' full, 'o' medium, '-' soft, '.' rest.
struct Groove {
    // The map's order by Drum is also the order in which addGrooveBar draws random velocities, so
    // it takes part in making a song repeatable.
    std::map<Drum, std::string> steps;
};

// Everything that tells one song from another; makeStyles() overrides these defaults. The three
// progressions and the form must not be empty, since chordAt() takes a remainder by the
// progression's size and compose() reads the form's first section.
struct Style {
    std::string id, title, mood;
    double bpm = 120;
    int key = 60;  // MIDI tonic
    bool minor = false;
    std::vector<Section> form;
    std::vector<Chord> verse, chorus, bridge;  // one chord per bar, cycled
    BassStyle bass = BassStyle::Eighths;
    Instrument bassInstrument = Instrument::Bass;
    CompStyle comp = CompStyle::Sustain;
    Instrument compInstrument = Instrument::Piano;
    // Range for voice(). Twelve or more neighbouring pitches guarantee a place for every chord
    // tone; a tone without a place is left out of the voicing.
    int compLow = 55, compHigh = 76;
    std::optional<Instrument> pad;
    std::optional<Instrument> arp;  // chorus sparkle
    double arpStep = 0.5;           // beats
    Instrument verseLead = Instrument::Lead;
    Instrument chorusLead = Instrument::Lead;
    Instrument breakLead = Instrument::Glock;
    // The whole melodic range. Verses stop 3 semitones below the top and choruses start 4 above
    // the bottom, so the chorus sits higher.
    int leadLow = 67, leadHigh = 84;
    int density = 1;  // 0 lyrical, 1 pop, 2 busy
    Groove light, verseGroove, chorusGroove;
    bool risers = false, fills = true, crashes = true;
    bool drone = false, bells = false, taiko = false;
    double reverbSize = 0.6, reverbDamping = 0.4, reverbPredelay = 0.02;
    float leadDelay = 0.15f;
    bool duckPads = false;
    float kitGainDb = 0.0f;
    float bassGainDb = -4.0f;
};

using Cell = std::vector<std::pair<double, double>>;  // (onset, length) in beats within a bar

// Rhythms for one bar, with onsets in rising order and no note reaching past beat 4. makeMotif()
// and cadenceOf() count on four-beat cells when they join two bars.
const std::vector<Cell> kLyricalCells = {
    {{0, 2}, {2, 1}, {3, 1}}, {{0, 1.5}, {1.5, 0.5}, {2, 2}}, {{0, 3}, {3, 1}},
    {{0, 1}, {1, 1}, {2, 2}}, {{1, 1}, {2, 1}, {3, 1}},       {{0, 2}, {2.5, 0.5}, {3, 1}},
};
const std::vector<Cell> kPopCells = {
    {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 1.5}, {3.5, 0.5}},
    {{0, 0.5}, {0.5, 0.5}, {1, 1}, {2, 0.5}, {2.5, 1.5}},
    {{0, 1.5}, {1.5, 0.5}, {2, 1}, {3, 1}},
    {{0.5, 0.5}, {1, 0.5}, {1.5, 1}, {2.5, 0.5}, {3, 1}},
    {{0, 1}, {1, 1}, {2, 1}, {3, 0.5}, {3.5, 0.5}},
};
const std::vector<Cell> kBusyCells = {
    {{0, 0.5}, {0.5, 0.5}, {1, 0.5}, {1.5, 0.5}, {2, 1}, {3, 0.5}, {3.5, 0.5}},
    {{0, 0.75}, {0.75, 0.75}, {1.5, 0.5}, {2, 1}, {3, 1}},
    {{0, 0.5}, {0.5, 1}, {1.5, 0.5}, {2, 0.5}, {2.5, 0.5}, {3, 1}},
    {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 0.5}, {2.5, 0.5}, {3, 0.5}, {3.5, 0.5}},
};
// Closing bars, each ending on a note of two or three beats so that the phrase comes to rest.
const std::vector<Cell> kCadenceCells = {{{0, 3}}, {{0, 1}, {1, 3}}, {{0, 2}, {2, 2}}};

// Any density other than 0 or 1 gets the busy cells.
const std::vector<Cell>& cellsFor(int density) {
    return density == 0 ? kLyricalCells : density == 1 ? kPopCells : kBusyCells;
}

// A motif: two bars of rhythm and the scale steps between its notes.
struct Motif {
    std::vector<std::pair<double, double>> rhythm;  // onset within the two bars, length
    std::vector<int> steps;                         // steps[i]: move from note i-1 to note i
};

// The two bars draw their cells independently, so a motif may use the same cell twice. rhythm and
// steps stay the same length; realise(), vary() and cadenceOf() index both with one counter.
Motif makeMotif(Rng& rng, int density) {
    const auto& cells = cellsFor(density);
    Motif m;
    for (int bar = 0; bar < 2; ++bar) {
        const Cell& cell = cells[rng.below(static_cast<int>(cells.size()))];
        for (auto [on, len] : cell) {
            m.rhythm.push_back({bar * 4 + on, len});
        }
    }
    // An arch: up in the first half, down in the second, mostly by step.
    const size_t n = m.rhythm.size();
    for (size_t i = 0; i < n; ++i) {
        if (i == 0) {
            // A placeholder that keeps the lists parallel: realise() places the first note from
            // its anchor and does not read this step.
            m.steps.push_back(0);
            continue;
        }
        const bool rising = i < n / 2;
        const double r = rng.uniform();
        // About 12% of notes repeat the pitch, 50% move one scale step, 25% two, and the rest
        // three or four. r = 0.5 gives 1 and r = 0.7 gives 2.
        int step = r < 0.12 ? 0 : r < 0.62 ? 1 : r < 0.87 ? 2 : 3 + rng.below(2);
        // The direction is reversed a quarter of the time in the first half and 72% of the time in
        // the second. With 8 notes, notes 1 to 3 lean upwards and 4 to 7 downwards.
        if (rng.chance(rising ? 0.25 : 0.72)) {
            step = -step;
        }
        m.steps.push_back(step);
    }
    return m;
}

// A variation: same rhythm, the last notes take a different turn.
Motif vary(const Motif& m, Rng& rng) {
    Motif v = m;
    // Replaces the last three steps with moves from -2 to 2: of 8 notes, numbers 5, 6 and 7
    // change. Motifs of three notes or fewer start at 1, leaving the placeholder step alone.
    for (size_t i = v.steps.size() > 3 ? v.steps.size() - 3 : 1; i < v.steps.size(); ++i) {
        v.steps[i] = rng.below(5) - 2;
    }
    return v;
}

// State shared by the writers of one song. They all draw from the single rng, so adding, removing
// or reordering one draw changes every random choice after it. style and song are references and
// must outlive the context.
struct Context {
    const Style& style;
    Song& song;
    Rng rng;
    std::vector<int> scale;  // pitch classes of the key, from the tonic
    Context(const Style& s, Song& out, uint64_t seed) : style(s), song(out), rng(seed) {
        // The minor scale is the natural one, with a lowered seventh; melodyPitches() brings in
        // the raised seventh where a chord contains it.
        scale = s.minor ? std::vector<int>{0, 2, 3, 5, 7, 8, 10}
                        : std::vector<int>{0, 2, 4, 5, 7, 9, 11};
    }
};

std::vector<int> chordPitchClasses(const Context& c, const Chord& chord) {
    std::vector<int> pcs;
    for (int t : chord.tones) {
        // Pitch classes are absolute, with C as 0. In G (key 55) a minor chord on root 9 gives 64,
        // 67 and 71, hence 4, 7 and 11, which is E minor.
        pcs.push_back((c.style.key + chord.root + t) % 12);
    }
    return pcs;
}

bool contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

// Pitches the melody may use under a chord: the key's scale with any note a
// semitone from a chord tone replaced by that chord tone (so a major V in a
// minor key brings its leading note).
std::vector<int> melodyPitches(const Context& c, const Chord& chord, int lo, int hi) {
    const std::vector<int> chordPcs = chordPitchClasses(c, chord);
    std::vector<int> out;
    // Looks an octave past both ends so that a step from a note near the edge still finds
    // neighbours; realise() limits the result afterwards. Pitches are added in rising order, which
    // its binary search needs.
    for (int p = lo - 12; p <= hi + 12; ++p) {
        // The extra 12 keeps the remainder positive below the tonic: with key 55, pitch 52 is -3
        // and becomes 9.
        const int pc = ((p - c.style.key) % 12 + 12) % 12;
        const bool inScale = contains(c.scale, pc);
        const int abs = p % 12;
        if (contains(chordPcs, abs)) {
            out.push_back(p);
        } else if (inScale && !contains(chordPcs, (abs + 1) % 12) &&
                   !contains(chordPcs, (abs + 11) % 12)) {
            out.push_back(p);
        }
    }
    return out;
}

int nearestChordTone(const Context& c, const Chord& chord, int target, int lo, int hi) {
    const std::vector<int> pcs = chordPitchClasses(c, chord);
    int best = target, bestDist = 1000;
    for (int p = lo; p <= hi; ++p) {
        // The strict comparison lets the lower pitch win a tie: over C major, 62 lies two from
        // both 60 and 64 and goes to 60. If no chord tone lies within the range, the target comes
        // back unchanged.
        if (contains(pcs, p % 12) && std::abs(p - target) < bestDist) {
            bestDist = std::abs(p - target);
            best = p;
        }
    }
    return best;
}

const Chord& chordAt(const std::vector<Chord>& prog, int bar) {
    // bar counts from the start of the section, so every section begins on its first chord. With
    // four chords, bar 5 gets the second.
    return prog[static_cast<size_t>(bar) % prog.size()];
}

// Weighs a note by its place in the bar: beat 0 gets 1.0, beat 2 gets 0.92, beats 1 and 3 get
// 0.85, and anything between beats 0.78.
float accent(double beatInBar) {
    const double frac = beatInBar - std::floor(beatInBar);
    if (frac > 0.01) {
        return 0.78f;
    }
    const int b = static_cast<int>(beatInBar);
    return b == 0 ? 1.0f : b == 2 ? 0.92f : 0.85f;
}

float humanVelocity(Context& c, float base) {
    // Varies the level from 10% softer to 6% louder. The limits keep quiet notes audible and stop
    // a base of 1.0 from going over full level. Each call uses one random draw.
    return std::clamp(base * static_cast<float>(c.rng.range(0.9, 1.06)), 0.05f, 1.0f);
}

// Plays a motif from `startBar` over the progression; returns the last pitch.
int realise(Context& c, Part& part, const Motif& m, int startBar, int sectionStartBar,
            const std::vector<Chord>& prog, int anchor, int lo, int hi, float level, bool cadence) {
    const int bpb = c.song.beatsPerBar;
    int pitch = anchor;
    for (size_t i = 0; i < m.rhythm.size(); ++i) {
        auto [on, len] = m.rhythm[i];
        // Onsets run across both bars, so the whole bars are split off to find the right chord:
        // with four beats, onset 5.5 is beat 1.5 of the next bar.
        const int bar = startBar + static_cast<int>(on) / bpb;
        const double inBar = on - (static_cast<int>(on) / bpb) * bpb;
        const Chord& chord = chordAt(prog, bar - sectionStartBar);
        const std::vector<int> pitches = melodyPitches(c, chord, lo, hi);
        if (i == 0) {
            // The first note ignores the motif's step and starts on the chord tone nearest the
            // anchor, which ties the phrase to the one before it.
            pitch = nearestChordTone(c, chord, anchor, lo, hi);
        } else {
            // After a chord change the previous pitch may no longer be allowed; the search then
            // starts from the next allowed pitch above. Steps count allowed pitches, not
            // semitones, so one motif fits any chord.
            auto it = std::lower_bound(pitches.begin(), pitches.end(), pitch);
            long idx = it - pitches.begin();
            int step = m.steps[i];
            // Within two semitones of either end, a step outwards is turned back inwards. Without
            // this the line would stick at the edge of its range.
            if ((pitch >= hi - 2 && step > 0) || (pitch <= lo + 2 && step < 0)) {
                step = -step;
            }
            idx = std::clamp<long>(idx + step, 0, static_cast<long>(pitches.size()) - 1);
            pitch = pitches[static_cast<size_t>(idx)];
            // Notes on beats 0 and 2, and notes of 1.5 beats or more, are moved to a chord tone,
            // since a clash is heard most there. Short notes elsewhere may pass between chord
            // tones.
            const bool strong = (inBar == 0.0 || inBar == 2.0 || len >= 1.5);
            if (strong) {
                pitch = nearestChordTone(c, chord, pitch, lo, hi);
            }
        }
        const bool last = i + 1 == m.rhythm.size();
        if (cadence && last) {
            // Come to rest on the chord's root, or its third if the root is far.
            const int root = (c.style.key + chord.root) % 12;
            int best = pitch, dist = 100;
            for (int p = lo; p <= hi; ++p) {
                if (p % 12 == root && std::abs(p - pitch) < dist) {
                    dist = std::abs(p - pitch);
                    best = p;
                }
            }
            // A root within five semitones wins; otherwise the nearest chord tone ends the phrase.
            // dist stays at 100 when the range holds no root, which leads to the same fallback.
            // From 69 with G as root, the phrase ends on 67.
            pitch = dist <= 5 ? best : nearestChordTone(c, chord, pitch, lo, hi);
        }
        // Pitches taken from the extra octaves of melodyPitches() end here, at most two semitones
        // outside the range.
        pitch = std::clamp(pitch, lo - 2, hi + 2);
        Note note;
        note.beat = startBar * bpb + on;
        // Leaves a small gap before the next note, so repeated pitches are heard as separate
        // notes.
        note.length = len * 0.92;
        note.pitch = pitch;
        note.velocity = humanVelocity(c, level * accent(inBar));
        part.notes.push_back(note);
    }
    // The caller passes this on as the anchor of the next phrase, even when another instrument
    // plays that phrase.
    return pitch;
}

// A cadence motif: the first bar of `m`, then a long closing note.
Motif cadenceOf(const Motif& m, Rng& rng) {
    Motif out;
    // Stops at the first onset in the second bar, which relies on onsets being in rising order.
    for (size_t i = 0; i < m.rhythm.size() && m.rhythm[i].first < 4.0; ++i) {
        out.rhythm.push_back(m.rhythm[i]);
        out.steps.push_back(m.steps[i]);
    }
    const Cell& tail = kCadenceCells[rng.below(static_cast<int>(kCadenceCells.size()))];
    for (auto [on, len] : tail) {
        out.rhythm.push_back({4 + on, len});
        // The close steps downwards, one allowed pitch at a time. When realise() is told that this
        // is a cadence, it then moves the final note to the root or another chord tone.
        out.steps.push_back(-1);
    }
    return out;
}

// Close-position voicing nearest the previous one, inside [lo, hi].
std::vector<int> voice(const Context& c, const Chord& chord, const std::vector<int>& prev, int lo,
                       int hi) {
    // One list per chord tone, with every place for it between lo and hi. Any tone may be the
    // lowest, so inversions are allowed, and all combinations are tried.
    std::vector<std::vector<int>> options;
    for (int t : chord.tones) {
        std::vector<int> o;
        const int pc = (c.style.key + chord.root + t) % 12;
        for (int p = lo; p <= hi; ++p) {
            if (p % 12 == pc) {
                o.push_back(p);
            }
        }
        options.push_back(o);
    }
    std::vector<int> best;
    double bestCost = 1e9;
    std::vector<int> pick(options.size(), 0);
    const int centre = (lo + hi) / 2;
    for (;;) {
        std::vector<int> v;
        for (size_t i = 0; i < options.size(); ++i) {
            // A tone without a place in the range is skipped, which makes the voicing smaller than
            // the chord.
            if (!options[i].empty()) {
                v.push_back(options[i][static_cast<size_t>(pick[i])]);
            }
        }
        std::sort(v.begin(), v.end());
        double cost = 0;
        if (!v.empty()) {
            const int span = v.back() - v.front();
            // Up to an octave is free and each further semitone costs 3, so a spread of 15 costs
            // 9.
            cost += span > 12 ? (span - 12) * 3.0 : 0.0;
            for (size_t i = 1; i < v.size(); ++i) {
                if (v[i] - v[i - 1] < 2) {
                    cost += 6.0;  // clusters of seconds sound muddy in the middle register
                }
            }
            // With as many voices as before, the cost is the sum of their movements: from 60, 64,
            // 67 to F major, 60, 65, 69 costs 3 and 65, 69, 72 costs 15. The first chord, or a
            // change between three and four notes, has no voice-by-voice match and is drawn to the
            // middle of the range instead.
            if (prev.size() == v.size()) {
                for (size_t i = 0; i < v.size(); ++i) {
                    cost += std::abs(v[i] - prev[i]);
                }
            } else {
                int sum = 0;
                for (int p : v) {
                    sum += p;
                }
                cost += std::abs(sum / static_cast<double>(v.size()) - centre);
            }
        }
        // On equal cost the combination found first stays, so the result does not depend on
        // chance.
        if (cost < bestCost) {
            bestCost = cost;
            best = v;
        }
        // Steps through the combinations like an odometer: the first counter advances and, when it
        // runs out, returns to 0 and carries to the next. A carry past the last counter ends the
        // search. An empty list carries at once, so it cannot block the others.
        size_t i = 0;
        while (i < pick.size()) {
            if (++pick[i] < static_cast<int>(options[i].size())) {
                break;
            }
            pick[i] = 0;
            ++i;
        }
        if (i == pick.size()) {
            break;
        }
    }
    return best;
}

Part makePart(Instrument inst, float gainDb, float pan, float reverb, float delay = 0.0f) {
    Part p;
    p.instrument = inst;
    p.gainDb = gainDb;
    p.pan = pan;
    p.reverb = reverb;
    p.delay = delay;
    return p;
}

void addNote(Part& part, double beat, double len, int pitch, float vel, float pan = 0.0f) {
    Note n;
    n.beat = beat;
    n.length = len;
    n.pitch = pitch;
    n.velocity = vel;
    n.pan = pan;
    part.notes.push_back(n);
}

void addGrooveBar(Context& c, const Groove& g, int bar, float level) {
    for (const auto& [drum, pattern] : g.steps) {
        // A step is a sixteenth note, so 16 fill four beats and step 4 falls on beat 1. Anything
        // beyond 16 is ignored, and a shorter pattern leaves the rest of the bar silent.
        for (size_t step = 0; step < pattern.size() && step < 16; ++step) {
            const char ch = pattern[step];
            // A character other than these three counts as a rest.
            const float v = ch == 'x' ? 1.0f : ch == 'o' ? 0.65f : ch == '-' ? 0.38f : 0.0f;
            if (v == 0.0f) {
                continue;
            }
            DrumHit hit;
            hit.beat = bar * c.song.beatsPerBar + step * 0.25;
            hit.drum = drum;
            // Keep kicks steady: the pulse is what the ear (and a tempo finder) follows.
            hit.velocity = drum == Drum::Kick ? v * level : humanVelocity(c, v * level);
            c.song.drums.hits.push_back(hit);
        }
    }
}

// Adds a hit at exactly the given velocity. It draws no random number, so fills, crashes and
// risers do not disturb the random choices that follow.
void addHit(Context& c, double beat, Drum d, float vel, double length = 0.0, float pitch = 0.0f) {
    DrumHit h;
    h.beat = beat;
    h.drum = d;
    h.velocity = vel;
    h.length = length;
    h.pitch = pitch;
    c.song.drums.hits.push_back(h);
}

// A fill is laid over the bar's groove and does not replace it. Taiko styles have one fill of
// their own and ignore `big`.
void addFill(Context& c, int bar, bool big) {
    const double start = bar * c.song.beatsPerBar;
    if (c.style.taiko) {
        for (int i = 0; i < 8; ++i) {
            // Eight strokes over beats 2 to 3.75 grow from 0.35 to 0.91 while the pitch alternates
            // between -5 and -8.
            addHit(c, start + 2 + i * 0.25, Drum::Tom, 0.35f + 0.08f * i, 0,
                   -5.0f - (i % 2) * 3.0f);
        }
        return;
    }
    if (big) {
        // The toms fall in pairs from 5 to -5 over the last two beats, while the velocity rises
        // from 0.55 to 0.9 towards the next section.
        const float pitches[] = {5, 5, 2, 2, -2, -2, -5, -5};
        for (int i = 0; i < 8; ++i) {
            addHit(c, start + 2 + i * 0.25, Drum::Tom, 0.55f + 0.05f * i, 0, pitches[i]);
        }
    } else {
        for (int i = 0; i < 4; ++i) {
            // The small fill is four snare strokes on the last beat, rising from 0.35 to 0.8.
            addHit(c, start + 3 + i * 0.25, Drum::Snare, 0.35f + 0.15f * i);
        }
    }
}

void writeBass(Context& c, Part& bass, const Chord& chord, const Chord& next, int bar,
               float level) {
    const int bpb = c.song.beatsPerBar;
    const double b0 = bar * bpb;
    int root = c.style.key + chord.root;
    // Moves the root by octaves into 33 to 45. In G, the chord on 9 starts at 64 and becomes 40.
    while (root > 45) {
        root -= 12;
    }
    while (root < 33) {
        root += 12;
    }
    const int fifth = root + 7;
    int nextRoot = c.style.key + next.root;
    // The next root is brought within six semitones of this one, so the bass takes the shorter way
    // to it.
    while (nextRoot > root + 6) {
        nextRoot -= 12;
    }
    while (nextRoot < root - 6) {
        nextRoot += 12;
    }
    // The approach note lies two semitones from the next root, on the side the line comes from:
    // from 40 to 36 it is 38. If the root stays the same, the bass jumps up an octave instead.
    const int approach = nextRoot == root ? root + 12 : nextRoot + (nextRoot > root ? -1 : 1) * 2;
    auto n = [&](double at, double len, int p, float v) {
        addNote(bass, b0 + at, len, p, humanVelocity(c, v * level));
    };
    switch (c.style.bass) {
        case BassStyle::Eighths:
            for (int i = 0; i < 8; ++i) {
                const int p = (i == 7) ? approach : (i == 3 ? root + 12 : root);
                n(i * 0.5, 0.42, p, i % 2 == 0 ? 0.95f : 0.7f);
            }
            break;
        case BassStyle::RootFifth:
            n(0, 1.4, root, 1.0f);
            n(1.5, 0.45, root, 0.7f);
            n(2, 1.4, fifth, 0.9f);
            n(3.5, 0.45, approach, 0.7f);
            break;
        case BassStyle::Halves:
            n(0, 1.9, root, 1.0f);
            // Half the time the second note is the fifth, so a bar with this pattern uses a random
            // draw beyond those for velocity.
            n(2, 1.9, chord.tones.size() > 2 && c.rng.chance(0.5) ? fifth : root, 0.85f);
            break;
        case BassStyle::Whole: n(0, 3.9, root, 1.0f); break;
        case BassStyle::Offbeat:
            for (int i = 0; i < 4; ++i) {
                n(i + 0.5, 0.4, i == 3 && c.rng.chance(0.4) ? root + 12 : root, 0.95f);
            }
            break;
        case BassStyle::Travel:
            n(0, 1.0, root, 1.0f);
            // The fifth is taken below the root: root 40 gives 35, and the lowest root, 33, gives
            // 28.
            n(1.5, 0.45, fifth - 12 >= 28 ? fifth - 12 : fifth, 0.75f);
            n(2, 1.0, root, 0.9f);
            n(3, 0.45, fifth, 0.7f);
            n(3.5, 0.45, approach, 0.7f);
            break;
        case BassStyle::Drive:
            for (int i = 0; i < 8; ++i) {
                const int p = i == 6 ? fifth : i == 7 ? approach : root;
                n(i * 0.5, 0.4, p, i % 2 == 0 ? 1.0f : 0.8f);
            }
            break;
    }
}

// Writes one bar of accompaniment from a finished voicing. The voicing must hold at least one
// note, because the arpeggio and ostinato patterns read its first and last.
void writeComp(Context& c, Part& comp, const std::vector<int>& v, int bar, float level) {
    const double b0 = bar * c.song.beatsPerBar;
    auto chordAtBeat = [&](double at, double len, float vel, double strumGap = 0.0,
                           bool up = false) {
        // Notes are spread from left to right by height. strumGap delays each further string, and
        // `up` starts from the highest note; the position belongs to the pitch, so it stays the
        // same in both directions.
        for (size_t i = 0; i < v.size(); ++i) {
            const size_t k = up ? v.size() - 1 - i : i;
            const float pan =
                v.size() > 1 ? -0.35f + 0.7f * static_cast<float>(k) / (v.size() - 1) : 0.0f;
            addNote(comp, b0 + at + strumGap * i, len, v[k], humanVelocity(c, vel * level), pan);
        }
    };
    switch (c.style.comp) {
        case CompStyle::Sustain: chordAtBeat(0, 3.95, 0.8f); break;
        case CompStyle::Arpeggio:
        case CompStyle::QuarterArp: {
            // Low root, then up and down through the voicing.
            std::vector<int> seq = {v.front() - 12};
            for (int p : v) {
                seq.push_back(p);
            }
            seq.push_back(v[1 % v.size()] + 12);
            const double step = c.style.comp == CompStyle::Arpeggio ? 0.5 : 1.0;
            const int count = static_cast<int>(4.0 / step);
            for (int i = 0; i < count; ++i) {
                const size_t k = static_cast<size_t>(i) % seq.size();
                const float vel = i == 0 ? 0.85f : (std::fmod(i * step, 1.0) == 0.0 ? 0.7f : 0.55f);
                // Notes last two and a half steps, so they overlap as if a pedal were held, but
                // they are cut at the end of the bar so as not to blur the next chord. With
                // half-beat steps that is 1.25 beats, and 0.5 for the last note.
                addNote(comp, b0 + i * step, std::min(4.0 - i * step, 2.5 * step), seq[k],
                        humanVelocity(c, vel * level),
                        -0.4f + 0.8f * static_cast<float>(k) / seq.size());
            }
            break;
        }
        case CompStyle::PopStabs:
            chordAtBeat(0, 1.3, 0.9f);
            chordAtBeat(1.5, 0.9, 0.7f);
            chordAtBeat(2.5, 0.4, 0.65f);
            chordAtBeat(3, 0.9, 0.75f);
            break;
        case CompStyle::Strum:
            chordAtBeat(0, 1.0, 0.9f, 0.03);
            chordAtBeat(1, 0.5, 0.7f, 0.025);
            chordAtBeat(1.5, 0.5, 0.5f, 0.02, true);
            chordAtBeat(2.5, 0.5, 0.55f, 0.02, true);
            chordAtBeat(3, 0.5, 0.75f, 0.025);
            chordAtBeat(3.5, 0.5, 0.5f, 0.02, true);
            break;
        case CompStyle::OffStabs:
            for (int i = 0; i < 4; ++i) {
                chordAtBeat(i + 0.5, 0.35, 0.85f);
            }
            break;
        case CompStyle::Bouncy:
            chordAtBeat(0, 0.9, 0.85f);
            chordAtBeat(1, 0.4, 0.6f);
            chordAtBeat(2, 0.9, 0.8f);
            chordAtBeat(3, 0.4, 0.6f);
            chordAtBeat(3.5, 0.4, 0.5f);
            break;
        case CompStyle::Ostinato:
            for (int i = 0; i < 8; ++i) {
                // Lowest voice, its octave, lowest voice, highest voice, twice a bar: 50, 53, 57
                // plays as 50, 62, 50, 57.
                const int p = (i % 4 == 3) ? v.back() : v.front() + (i % 2 == 0 ? 0 : 12);
                addNote(comp, b0 + i * 0.5, 0.4, p,
                        humanVelocity(c, (i % 2 == 0 ? 0.9f : 0.6f) * level));
            }
            break;
    }
}

void writeArp(Context& c, Part& arp, const std::vector<int>& v, int bar, float level) {
    const double step = c.style.arpStep;
    const int count = static_cast<int>(c.song.beatsPerBar / step);
    // Climbs the voicing one octave up, then comes down two octaves up without its lowest voice:
    // 60, 64, 67 becomes 72, 76, 79, 91, 88. The voicing must not be empty, since the loop below
    // takes a remainder by this length.
    std::vector<int> seq;
    for (int p : v) {
        seq.push_back(p + 12);
    }
    for (size_t i = v.size(); i-- > 1;) {
        seq.push_back(v[i] + 24);
    }
    for (int i = 0; i < count; ++i) {
        const double at = i * step;
        // Notes on a whole beat are accented. The exact comparison holds because the steps in use,
        // 0.25, 0.5 and 1, have exact binary values.
        const float vel = std::fmod(at, 1.0) == 0.0 ? 0.8f : 0.55f;
        addNote(arp, bar * c.song.beatsPerBar + at, step * 0.9,
                seq[static_cast<size_t>(i) % seq.size()], humanVelocity(c, vel * level),
                (i % 2 == 0) ? -0.45f : 0.45f);
    }
}

const std::vector<Chord>& progressionFor(const Style& s, Sec type) {
    switch (type) {
        case Sec::Chorus: return s.chorus;
        case Sec::Break: return s.bridge;
        default: return s.verse;
    }
}

// Writes the whole song bar by bar: first harmony, bass and drums for a section, then the melody
// over the same bars, and finally one closing bar. voicing and lastPitch carry on across sections,
// so each section joins the one before it smoothly.
void arrange(Context& c) {
    const Style& st = c.style;
    Song& song = c.song;
    const int bpb = song.beatsPerBar;

    Part bass = makePart(st.bassInstrument, st.bassGainDb, 0.0f, 0.04f);
    Part comp = makePart(st.compInstrument, -7.0f, 0.0f, 0.25f);
    // A style without a pad or arp still gets a Part here, but no notes are written to it and it
    // is dropped at the end.
    Part pad = makePart(st.pad.value_or(Instrument::Pad), -13.0f, 0.0f, 0.45f);
    Part arp = makePart(st.arp.value_or(Instrument::Glock), -14.0f, 0.0f, 0.3f, 0.2f);
    Part verseLead = makePart(st.verseLead, -6.0f, 0.08f, 0.28f, st.leadDelay);
    Part chorusLead = makePart(st.chorusLead, -5.0f, 0.04f, 0.28f, st.leadDelay);
    Part breakLead = makePart(st.breakLead, -9.0f, -0.15f, 0.4f, 0.25f);
    Part doubling = makePart(st.breakLead, -16.0f, 0.3f, 0.35f, 0.15f);
    Part drone = makePart(Instrument::Tanpura, -13.0f, 0.0f, 0.35f);
    Part bellPart = makePart(Instrument::Bell, -15.0f, -0.25f, 0.55f, 0.1f);
    comp.ducked = pad.ducked = st.duckPads;
    bass.timingJitter = 0.003;
    drone.timingJitter = 0.0;

    // Motifs are drawn once for the whole song, so each verse and chorus brings back its own tune.
    // The chorus is one density busier, up to 2, except in lyrical styles, which stay at 0.
    const Motif verseMotif = makeMotif(c.rng, st.density);
    const Motif chorusMotif = makeMotif(c.rng, std::min(2, st.density + (st.density == 0 ? 0 : 1)));
    const Motif breakMotif = makeMotif(c.rng, 0);
    const int lo = st.leadLow, hi = st.leadHigh;
    const int chorusLift = 4;

    std::vector<int> voicing;
    int bar = 0;
    int lastPitch = (lo + hi) / 2;
    int chorusCount = 0;
    for (size_t si = 0; si < st.form.size(); ++si) {
        const Section sec = st.form[si];
        const std::vector<Chord>& prog = progressionFor(st, sec.type);
        const bool nextIsChorus = si + 1 < st.form.size() && st.form[si + 1].type == Sec::Chorus;
        if (sec.type == Sec::Chorus) {
            ++chorusCount;
        }
        // Counts choruses, not their position in the form: from the third one on, the melody is
        // doubled. A song with four choruses doubles the last two, and one with only two has no
        // doubling.
        const bool finalChorus = sec.type == Sec::Chorus && chorusCount >= 3;
        // Only the accompaniment uses this level; the drums and melody have levels of their own
        // below.
        const float energy = sec.type == Sec::Chorus  ? 1.0f
                             : sec.type == Sec::Verse ? 0.85f
                             : sec.type == Sec::Outro ? 0.75f
                                                      : 0.7f;
        for (int b = 0; b < sec.bars; ++b) {
            const int absBar = bar + b;
            const Chord& chord = chordAt(prog, b);
            const Chord& next = b + 1 < sec.bars ? chordAt(prog, b + 1) : chordAt(st.verse, 0);
            // Uses the previous voicing as its starting point and replaces it, so bars must be
            // voiced in playing order.
            voicing = voice(c, chord, voicing, st.compLow, st.compHigh);
            const bool outroFade = sec.type == Sec::Outro;
            // The outro gets softer with each bar and ends above half level: over four bars 1,
            // 0.875, 0.75 and 0.625.
            const float fade = outroFade ? 1.0f - 0.5f * b / std::max(1, sec.bars) : 1.0f;

            // Harmony: the accompaniment plays everywhere; the intro and break thin it out.
            if (sec.type == Sec::Intro || sec.type == Sec::Break) {
                writeComp(c, comp, voicing, absBar, 0.7f * fade);
            } else {
                writeComp(c, comp, voicing, absBar, energy * fade);
            }
            // Outside the verse the pad holds the whole voicing. In the verse only its lowest and
            // highest voices sound, more softly, which leaves room for the melody.
            if (st.pad && sec.type != Sec::Verse) {
                for (size_t i = 0; i < voicing.size(); ++i) {
                    addNote(pad, absBar * bpb, bpb - 0.05, voicing[i], 0.8f * fade,
                            (i % 2 == 0 ? -0.5f : 0.5f));
                }
            } else if (st.pad && sec.type == Sec::Verse) {
                addNote(pad, absBar * bpb, bpb - 0.05, voicing.front(), 0.6f, -0.4f);
                addNote(pad, absBar * bpb, bpb - 0.05, voicing.back(), 0.6f, 0.4f);
            }
            // The bass stays out for the first half of an intro or break, so its entry builds
            // towards the next section.
            if (sec.type != Sec::Intro || b >= sec.bars / 2) {
                if (!(sec.type == Sec::Break && b < sec.bars / 2)) {
                    writeBass(c, bass, chord, next, absBar,
                              (sec.type == Sec::Break ? 0.75f : 1.0f) * fade);
                }
            }
            // Sparkle plays in every chorus and the second half of a break. It joins the intro
            // only in styles that are not busy.
            if (st.arp && (sec.type == Sec::Chorus || (sec.type == Sec::Intro && st.density < 2) ||
                           (sec.type == Sec::Break && b >= sec.bars / 2))) {
                writeArp(c, arp, voicing, absBar, sec.type == Sec::Chorus ? 0.9f : 0.6f);
            }
            if (st.drone) {
                // One pluck per beat: fifth, tonic, tonic, low tonic, so key 50 gives 45, 50, 50
                // and 38. Each lasts a whole bar and overlaps the next ones, which makes the drone
                // continuous.
                const int tonic = st.key - 12;
                addNote(drone, absBar * bpb + 0, bpb, tonic + 7, 0.75f, -0.3f);
                addNote(drone, absBar * bpb + 1, bpb, tonic + 12, 0.65f, 0.2f);
                addNote(drone, absBar * bpb + 2, bpb, tonic + 12, 0.65f, 0.3f);
                addNote(drone, absBar * bpb + 3, bpb, tonic, 0.85f, -0.1f);
            }
            if (st.bells && b % 2 == 0) {
                // A bell every other bar, alternating the tonic and its fifth an octave up: 62 and
                // 69 for key 50.
                addNote(bellPart, absBar * bpb, 4, st.key + 12 + (b % 4 == 2 ? 7 : 0), 0.7f);
            }

            // Drums by energy.
            const bool lastBar = b == sec.bars - 1;
            switch (sec.type) {
                case Sec::Intro:
                    addGrooveBar(c, st.light, absBar, b < sec.bars / 2 ? 0.6f : 0.8f);
                    break;
                case Sec::Verse: addGrooveBar(c, st.verseGroove, absBar, 0.9f); break;
                case Sec::Chorus: addGrooveBar(c, st.chorusGroove, absBar, 1.0f); break;
                case Sec::Break:
                    // Styles with a drone keep one drum level through the break; the others begin
                    // it softer and rise in the second half.
                    if (b >= sec.bars / 2 || st.drone) {
                        addGrooveBar(c, st.light, absBar, 0.7f);
                    } else {
                        addGrooveBar(c, st.light, absBar, 0.5f);
                    }
                    break;
                case Sec::Outro:
                    addGrooveBar(c, b < sec.bars / 2 ? st.verseGroove : st.light, absBar,
                                 0.8f * fade);
                    break;
            }
            // A fill closes the bar before any chorus and the last bar of each chorus. Only a
            // break gets the big one.
            if (st.fills && lastBar && (nextIsChorus || sec.type == Sec::Chorus) &&
                sec.type != Sec::Outro) {
                addFill(c, absBar, sec.type == Sec::Break);
            }
            // The riser lasts two bars and starts two bars before the chorus, so it ends exactly
            // on the first beat: in an eight-bar section it starts at bar 6.
            if (st.risers && nextIsChorus && b == sec.bars - 2) {
                addHit(c, absBar * bpb, Drum::Riser, 0.9f, 2.0 * bpb);
            }
            if (st.crashes && b == 0 && sec.type == Sec::Chorus) {
                addHit(c, absBar * bpb, Drum::Crash, 0.9f);
            }
            if (st.taiko && sec.type == Sec::Chorus) {
                addHit(c, absBar * bpb, Drum::Taiko, 1.0f);
                addHit(c, absBar * bpb + 1.5, Drum::Taiko, 0.6f);
                addHit(c, absBar * bpb + 2.5, Drum::Taiko, 0.75f);
                addHit(c, absBar * bpb + 3, Drum::Taiko, 0.8f);
            }
        }

        // Melody: motifs paired into phrases, the last pair closing on a cadence.
        for (int b = 0; b + 1 < sec.bars; b += 2) {
            // The last pair of a section closes, and so does every fourth pair. Eight bars run
            // motif, variation, motif, cadence; four bars run motif, cadence.
            const bool closing = (b + 2 >= sec.bars) || (b % 8 == 6);
            const int startBar = bar + b;
            switch (sec.type) {
                case Sec::Verse: {
                    const Motif m = closing ? cadenceOf(verseMotif, c.rng)
                                            : (b % 4 == 2 ? vary(verseMotif, c.rng) : verseMotif);
                    lastPitch =
                        realise(c, verseLead, m, startBar, bar, prog,
                                b == 0 ? (lo + hi) / 2 - 2 : lastPitch, lo, hi - 3, 0.85f, closing);
                    break;
                }
                case Sec::Chorus: {
                    const Motif m = closing ? cadenceOf(chorusMotif, c.rng)
                                            : (b % 4 == 2 ? vary(chorusMotif, c.rng) : chorusMotif);
                    // A chorus opens near the top of its range, which sets it apart from the verse
                    // before it.
                    lastPitch =
                        realise(c, chorusLead, m, startBar, bar, prog, b == 0 ? hi - 4 : lastPitch,
                                lo + chorusLift, hi, 1.0f, closing);
                    if (finalChorus) {
                        Part& d = doubling;
                        const size_t from = chorusLead.notes.size();
                        (void)from;
                        // Walks back over the notes that realise() has just added and stops at the
                        // first one before this phrase. That works because notes are appended in
                        // time order. Each is copied an octave higher and softer to the second
                        // instrument.
                        for (size_t i = chorusLead.notes.size(); i-- > 0;) {
                            if (chorusLead.notes[i].beat < startBar * bpb) {
                                break;
                            }
                            Note n = chorusLead.notes[i];
                            n.pitch += 12;
                            n.velocity *= 0.8f;
                            d.notes.push_back(n);
                        }
                    }
                    break;
                }
                case Sec::Break:
                    // A long break leaves its first two bars without melody; one of four bars or
                    // fewer has no room for that and starts at once.
                    if (b >= 2 || sec.bars <= 4) {
                        const Motif m = closing ? cadenceOf(breakMotif, c.rng) : breakMotif;
                        lastPitch = realise(c, breakLead, m, startBar, bar, prog, lastPitch, lo, hi,
                                            0.8f, closing);
                    }
                    break;
                case Sec::Outro:
                    // The outro recalls the verse motif once, then closes it with a cadence,
                    // softer each time. Any bars after the fourth have no melody.
                    if (b == 0) {
                        lastPitch = realise(c, verseLead, verseMotif, startBar, bar, prog,
                                            lastPitch, lo, hi - 3, 0.7f, false);
                    } else if (b == 2) {
                        lastPitch = realise(c, verseLead, cadenceOf(verseMotif, c.rng), startBar,
                                            bar, prog, lastPitch, lo, hi - 3, 0.6f, true);
                    }
                    break;
                case Sec::Intro: break;
            }
        }
        // Moved on only after the melody is written, since both loops count from the first bar of
        // the section.
        bar += sec.bars;
    }

    // The last bar: the tonic, struck once and left to ring out.
    const Chord tonic{0, st.minor ? kMin : kMaj};
    voicing = voice(c, tonic, voicing, st.compLow, st.compHigh);
    const double end = bar * bpb;
    for (size_t i = 0; i < voicing.size(); ++i) {
        // Longer than the bar itself, so the chord rings into the tail that compose() allows for.
        addNote(comp, end, bpb * 1.5, voicing[i], 0.7f,
                -0.35f + 0.7f * i / std::max<size_t>(1, voicing.size() - 1));
        if (st.pad) {
            addNote(pad, end, bpb * 1.2, voicing[i], 0.8f, i % 2 == 0 ? -0.5f : 0.5f);
        }
    }
    int root = st.key;
    while (root > 45) {
        root -= 12;
    }
    addNote(bass, end, bpb * 1.0, root, 0.9f);
    // Ends on the tonic chord tone nearest the last melody note, so the melody closes without a
    // leap.
    addNote(verseLead, end, bpb * 1.2, nearestChordTone(c, tonic, lastPitch, lo, hi), 0.6f);
    if (st.drone) {
        addNote(drone, end, bpb, st.key - 12, 0.8f);
    }
    if (st.bells) {
        addNote(bellPart, end, 4, st.key + 12, 0.8f);
    }
    if (!st.verseGroove.steps.empty()) {
        addHit(c, end, st.taiko ? Drum::Taiko : Drum::Kick, 0.8f);
        if (st.crashes) {
            addHit(c, end, Drum::Crash, 0.6f);
        }
    }
    // One more than the form, for the closing bar: a form of 64 bars makes a song of 65.
    song.bars = bar + 1;

    for (Part* p : {&bass, &comp, &pad, &arp, &verseLead, &chorusLead, &breakLead, &doubling,
                    &drone, &bellPart}) {
        // Parts without notes are left out. The others are moved, so nothing may use them after
        // this loop.
        if (!p->notes.empty()) {
            song.parts.push_back(std::move(*p));
        }
    }
}

Groove groove(std::initializer_list<std::pair<const Drum, std::string>> steps) {
    // Pairs have the map's own element type, so the list initialises it directly. If a drum is
    // named twice, the first pattern is kept.
    return Groove{steps};
}

// Builds all styles in a fixed order. compose() takes the seed from a style's position, so
// inserting, removing or moving one gives every style after it different melodies; a new style at
// the end leaves the others as they are.
std::vector<Style> makeStyles() {
    using I = Instrument;
    using D = Drum;
    std::vector<Style> all;

    {
        Style s;
        s.id = "happy";
        s.title = "Sunny Side";
        s.mood = "Bright, bouncy pop";
        s.bpm = 120;
        s.key = 55;  // G
        s.form = {{Sec::Intro, 4},  {Sec::Verse, 8},  {Sec::Chorus, 8},
                  {Sec::Verse, 8},  {Sec::Chorus, 8}, {Sec::Break, 8},
                  {Sec::Chorus, 8}, {Sec::Chorus, 8}, {Sec::Outro, 4}};
        // Roots count from the key: in G this is E minor, C, G, D. The chorus uses the same four
        // chords but starts on G.
        s.verse = {{9, kMin}, {5, kMaj}, {0, kMaj}, {7, kMaj}};
        s.chorus = {{0, kMaj}, {7, kMaj}, {9, kMin}, {5, kMaj}};
        s.bridge = {{5, kMaj7}, {0, kMaj}, {7, kSus4}, {9, kMin7}};
        s.bass = BassStyle::Eighths;
        s.comp = CompStyle::PopStabs;
        s.compInstrument = I::Piano;
        s.pad = I::Pad;
        s.arp = I::Pluck;
        s.verseLead = I::Lead;
        s.chorusLead = I::Lead;
        s.breakLead = I::Glock;
        s.leadLow = 64;
        s.leadHigh = 81;
        s.density = 1;
        s.light = groove({{D::Kick, "x.......x......."}, {D::HatClosed, "..o...o...o...o."}});
        s.verseGroove = groove({{D::Kick, "x.....x.x......."},
                                {D::Snare, "....x.......x..."},
                                {D::HatClosed, "x.o.x.o.x.o.x.o."}});
        s.chorusGroove = groove({{D::Kick, "x.....x.x.....o."},
                                 {D::Snare, "....x.......x..."},
                                 {D::Clap, "....x.......x..."},
                                 {D::HatClosed, "x-o-x-o-x-o-x-o-"},
                                 {D::Tambourine, "..o...o...o...o."}});
        s.reverbSize = 0.55;
        all.push_back(s);
    }
    {
        Style s;
        s.id = "romantic";
        s.title = "Slow Dance";
        s.mood = "Tender piano and soft strings";
        s.bpm = 76;
        s.key = 51;  // E flat
        s.form = {{Sec::Intro, 4}, {Sec::Verse, 8},  {Sec::Chorus, 8}, {Sec::Break, 4},
                  {Sec::Verse, 8}, {Sec::Chorus, 8}, {Sec::Outro, 4}};
        s.verse = {{0, kMaj7}, {4, kMin7}, {9, kMin7}, {5, kMaj7}};
        // Eight chords last the whole eight-bar chorus without repeating, whereas four-chord
        // progressions go round twice.
        s.chorus = {{5, kMaj7}, {7, kMaj},  {4, kMin7}, {9, kMin7},
                    {2, kMin7}, {7, kSus4}, {0, kAdd9}, {7, kMaj}};
        s.bridge = {{5, kMaj7}, {9, kMin7}, {2, kMin7}, {7, kSus4}};
        s.bass = BassStyle::Halves;
        s.bassInstrument = I::SubBass;
        s.comp = CompStyle::Arpeggio;
        s.compInstrument = I::Piano;
        s.compLow = 53;
        s.compHigh = 72;
        s.pad = I::Strings;
        s.verseLead = I::EPiano;
        s.chorusLead = I::Flute;
        s.breakLead = I::Piano;
        s.leadLow = 65;
        s.leadHigh = 82;
        s.density = 0;
        // With neither fills nor crashes, sections change only through their grooves and
        // instruments, which suits the soft character.
        s.fills = false;
        s.crashes = false;
        s.light = groove({{D::Kick, "x.......--......"}, {D::Shaker, "....o.......o..."}});
        s.verseGroove = groove({{D::Kick, "x.......x......."},
                                {D::Rim, "....o.......o..."},
                                {D::Shaker, "o.-.o.-.o.-.o.-."}});
        s.chorusGroove = groove({{D::Kick, "x.......x......."},
                                 {D::Snare, "....o.......o..."},
                                 {D::Shaker, "o.-.o.-.o.-.o.-."}});
        s.reverbSize = 0.8;
        s.reverbDamping = 0.5;
        s.leadDelay = 0.08f;
        all.push_back(s);
    }
    {
        Style s;
        s.id = "birthday";
        s.title = "Make a Wish";
        s.mood = "Cheerful and full of smiles";
        s.bpm = 111;
        s.key = 53;  // F
        s.form = {{Sec::Intro, 4},  {Sec::Verse, 8},  {Sec::Chorus, 8},
                  {Sec::Verse, 8},  {Sec::Chorus, 8}, {Sec::Break, 8},
                  {Sec::Chorus, 8}, {Sec::Chorus, 8}, {Sec::Outro, 4}};
        s.verse = {{0, kMaj}, {5, kMaj}, {7, kMaj}, {0, kMaj}};
        // Closes on the dominant seventh, C7 in F, which pulls back to the tonic when the
        // progression starts again.
        s.chorus = {{0, kMaj}, {9, kMin}, {5, kMaj}, {7, kDom7}};
        s.bridge = {{2, kMin7}, {7, kMaj}, {4, kMin}, {9, kMin}};
        s.bass = BassStyle::RootFifth;
        s.comp = CompStyle::Bouncy;
        s.compInstrument = I::EPiano;
        s.pad = I::Pad;
        s.arp = I::Glock;
        s.verseLead = I::Glock;
        s.chorusLead = I::Lead;
        s.breakLead = I::Pluck;
        s.leadLow = 65;
        s.leadHigh = 84;
        s.density = 1;
        s.light = groove({{D::Kick, "x.......x......."}, {D::Shaker, "o.-.o.-.o.-.o.-."}});
        s.verseGroove = groove({{D::Kick, "x.......x.o....."},
                                {D::Snare, "....x.......x..."},
                                {D::HatClosed, "x.o.x.o.x.o.x.o."}});
        s.chorusGroove = groove({{D::Kick, "x.......x.o....."},
                                 {D::Clap, "....x.......x..."},
                                 {D::Snare, "....o.......o..."},
                                 {D::HatClosed, "x.o.x.o.x.o.x.o."},
                                 {D::Shaker, "-o-o-o-o-o-o-o-o"}});
        all.push_back(s);
    }
    {
        Style s;
        s.id = "festive";
        s.title = "Lights on the Square";
        s.mood = "Bells, claps and celebration";
        s.bpm = 128;
        s.key = 50;  // D
        s.form = {{Sec::Intro, 8},  {Sec::Verse, 8},  {Sec::Chorus, 8},
                  {Sec::Verse, 8},  {Sec::Chorus, 8}, {Sec::Break, 8},
                  {Sec::Chorus, 8}, {Sec::Chorus, 8}, {Sec::Outro, 4}};
        s.verse = {{0, kMaj}, {9, kMin}, {5, kMaj}, {7, kMaj}};
        // The last two bars both stay on the tonic, so the cadence in bar 7 comes to rest on a
        // chord that does not change beneath it.
        s.chorus = {{5, kMaj}, {7, kMaj}, {4, kMin}, {9, kMin},
                    {2, kMin}, {7, kMaj}, {0, kMaj}, {0, kMaj}};
        s.bridge = {{9, kMin}, {5, kMaj}, {0, kMaj}, {7, kSus4}};
        s.bass = BassStyle::Eighths;
        s.comp = CompStyle::PopStabs;
        s.compInstrument = I::Piano;
        s.pad = I::Strings;
        s.arp = I::Glock;
        s.verseLead = I::Bell;
        s.chorusLead = I::Bell;
        s.breakLead = I::Glock;
        s.leadLow = 69;
        s.leadHigh = 86;
        s.density = 1;
        s.light = groove({{D::Jingle, "x.o.x.o.x.o.x.o."},
                          {
                              D::Kick,
                              "x...............",
                          }});
        s.verseGroove = groove({{D::Kick, "x...x...x...x..."},
                                {D::Clap, "....x.......x..."},
                                {D::Jingle, "x.o.x.o.x.o.x.o."}});
        s.chorusGroove = groove({{D::Kick, "x...x...x...x..."},
                                 {D::Clap, "....x.......x..."},
                                 {D::Snare, "....o.......o..."},
                                 {D::Jingle, "x-o-x-o-x-o-x-o-"},
                                 {D::HatOpen, "..o...o...o...o."}});
        s.bells = true;
        s.reverbSize = 0.7;
        all.push_back(s);
    }
    {
        Style s;
        s.id = "travel";
        s.title = "Open Road";
        s.mood = "Easy acoustic groove";
        s.bpm = 104;
        s.key = 57;  // A
        s.form = {{Sec::Intro, 4},  {Sec::Verse, 8}, {Sec::Chorus, 8}, {Sec::Verse, 8},
                  {Sec::Chorus, 8}, {Sec::Break, 8}, {Sec::Chorus, 8}, {Sec::Outro, 4}};
        s.verse = {{0, kMaj}, {7, kMaj}, {9, kMin}, {5, kMaj}};
        s.chorus = {{5, kMaj}, {0, kMaj}, {7, kMaj}, {7, kSus4}};
        s.bridge = {{9, kMin}, {5, kMaj}, {0, kMaj}, {7, kMaj}};
        s.bass = BassStyle::Travel;
        s.bassInstrument = I::PluckBass;
        s.comp = CompStyle::Strum;
        s.compInstrument = I::Pluck;
        s.compLow = 52;
        s.compHigh = 71;
        s.pad = I::Pad;
        s.arp = I::Glock;
        // One note per beat instead of two, so the sparkle does not crowd the strummed
        // accompaniment.
        s.arpStep = 1.0;
        s.verseLead = I::Flute;
        s.chorusLead = I::Flute;
        s.breakLead = I::EPiano;
        s.leadLow = 69;
        s.leadHigh = 86;
        s.density = 1;
        s.light = groove({{D::Shaker, "x-o-x-o-x-o-x-o-"}, {D::Kick, "x.......x......."}});
        s.verseGroove = groove({{D::Kick, "x.....o.x.o....."},
                                {D::Rim, "....x.......x..."},
                                {D::Shaker, "x-o-x-o-x-o-x-o-"}});
        s.chorusGroove = groove({{D::Kick, "x.....o.x.o....."},
                                 {D::Snare, "....x.......x..."},
                                 {D::Shaker, "x-o-x-o-x-o-x-o-"},
                                 {D::Tambourine, "....o.......o..."}});
        s.reverbSize = 0.5;
        s.leadDelay = 0.2f;
        all.push_back(s);
    }
    {
        Style s;
        s.id = "party";
        s.title = "Night Shift";
        s.mood = "Four-on-the-floor dance";
        s.bpm = 125;
        s.key = 57;  // A minor
        s.minor = true;
        s.form = {{Sec::Intro, 8},  {Sec::Verse, 8},  {Sec::Chorus, 8},
                  {Sec::Verse, 8},  {Sec::Break, 8},  {Sec::Verse, 8},
                  {Sec::Chorus, 8}, {Sec::Chorus, 8}, {Sec::Outro, 8}};
        s.verse = {{0, kMin}, {8, kMaj}, {3, kMaj}, {10, kMaj}};
        // The last chord is minor, so the seventh is not raised and the melody keeps to the
        // natural minor scale.
        s.chorus = {{8, kMaj}, {10, kMaj}, {0, kMin}, {0, kMin},
                    {8, kMaj}, {10, kMaj}, {3, kMaj}, {7, kMin}};
        s.bridge = {{5, kMin}, {8, kMaj}, {3, kMaj}, {10, kSus2}};
        s.bass = BassStyle::Offbeat;
        s.bassInstrument = I::SubBass;
        s.comp = CompStyle::OffStabs;
        s.compInstrument = I::Stab;
        s.compLow = 57;
        s.compHigh = 76;
        s.pad = I::Pad;
        s.arp = I::Pluck;
        // Sixteen notes a bar. With density 2 they stay out of the intro and begin at the first
        // chorus.
        s.arpStep = 0.25;
        s.verseLead = I::Pluck;
        s.chorusLead = I::Lead;
        s.breakLead = I::Lead;
        s.leadLow = 64;
        s.leadHigh = 81;
        s.density = 2;
        s.light = groove({{D::Kick, "x...x...x...x..."}, {D::HatClosed, "..o...o...o...o."}});
        s.verseGroove = groove({{D::Kick, "x...x...x...x..."},
                                {D::Clap, "....x.......x..."},
                                {D::HatOpen, "..o...o...o...o."},
                                {D::HatClosed, "-.-.-.-.-.-.-.-."}});
        s.chorusGroove = groove({{D::Kick, "x...x...x...x..."},
                                 {D::Clap, "....x.......x..."},
                                 {D::HatOpen, "..x...x...x...x."},
                                 {D::HatClosed, "-o---o---o---o--"},
                                 {D::Shaker, "o-o-o-o-o-o-o-o-"}});
        s.risers = true;
        // Marks both the accompaniment and the pad as ducked, not the pad alone.
        s.duckPads = true;
        s.reverbSize = 0.6;
        s.leadDelay = 0.25f;
        all.push_back(s);
    }
    {
        Style s;
        s.id = "calm";
        s.title = "Still Water";
        s.mood = "Gentle ambient calm";
        s.bpm = 71;
        s.key = 52;  // E
        s.form = {{Sec::Intro, 4}, {Sec::Verse, 8},  {Sec::Chorus, 8}, {Sec::Break, 4},
                  {Sec::Verse, 4}, {Sec::Chorus, 8}, {Sec::Outro, 4}};
        s.verse = {{0, kMaj7}, {5, kMaj7}, {9, kMin7}, {5, kMaj7}};
        s.chorus = {{5, kMaj7}, {0, kAdd9}, {9, kMin7}, {7, kSus4}};
        s.bridge = {{4, kMin7}, {5, kMaj7}, {2, kMin7}, {7, kSus2}};
        // One bass note per bar, which fits the accompaniment of four notes a bar.
        s.bass = BassStyle::Whole;
        s.bassInstrument = I::SubBass;
        s.comp = CompStyle::QuarterArp;
        s.compInstrument = I::EPiano;
        s.compLow = 56;
        s.compHigh = 76;
        s.pad = I::Pad;
        s.verseLead = I::Flute;
        s.chorusLead = I::Flute;
        s.breakLead = I::Glock;
        s.leadLow = 64;
        s.leadHigh = 81;
        s.density = 0;
        s.fills = false;
        s.crashes = false;
        // A soft heartbeat on every beat keeps the slow pulse clear under the pads.
        s.light = groove({{D::Kick, "x...-...o...-..."}, {D::Shaker, "-...-...-...-..."}});
        s.verseGroove = groove({{D::Kick, "x...-...o...-..."}, {D::Shaker, "o...o...o...o..."}});
        s.chorusGroove = groove({{D::Kick, "x...o...x...o..."},
                                 {D::Shaker, "o...o...o...o..."},
                                 {D::Rim, "....-.......-..."}});
        s.reverbSize = 0.9;
        s.reverbDamping = 0.55;
        s.reverbPredelay = 0.04;
        // Sustained low tones flicker in a short-window loudness curve; the
        // soft pulse must stay clearly above them for the beat to read.
        s.kitGainDb = 4.0f;
        s.bassGainDb = -9.0f;
        s.leadDelay = 0.2f;
        all.push_back(s);
    }
    {
        Style s;
        s.id = "devotional";
        s.title = "Evening Lamp";
        s.mood = "Warm drone, bells and prayer";
        s.bpm = 72;
        s.key = 50;  // D
        s.form = {{Sec::Intro, 4}, {Sec::Verse, 8},  {Sec::Chorus, 8}, {Sec::Break, 4},
                  {Sec::Verse, 8}, {Sec::Chorus, 8}, {Sec::Outro, 4}};
        // The chord on 10 lies outside the major scale: in D it is C major. Under it,
        // melodyPitches() offers C in place of C sharp and leaves out B and F sharp, so the melody
        // follows the chord.
        s.verse = {{0, kMaj}, {5, kMaj}, {0, kMaj}, {10, kMaj}};
        s.chorus = {{5, kMaj}, {0, kMaj}, {7, kSus4}, {0, kMaj}};
        s.bridge = {{9, kMin}, {5, kMaj}, {10, kMaj}, {0, kSus2}};
        s.bass = BassStyle::Whole;
        s.bassInstrument = I::SubBass;
        s.comp = CompStyle::Sustain;
        // The accompaniment itself is a held pad sound, and no separate pad is set, so no pad part
        // is written.
        s.compInstrument = I::Pad;
        s.compLow = 55;
        s.compHigh = 72;
        s.verseLead = I::Flute;
        s.chorusLead = I::Flute;
        s.breakLead = I::Glock;
        s.leadLow = 62;
        s.leadHigh = 79;
        s.density = 0;
        s.fills = false;
        s.crashes = false;
        s.drone = true;
        s.bells = true;
        s.light =
            groove({{D::FrameDrum, "x...-...o...-..."}, {D::FingerCymbal, "....o.......o..."}});
        s.verseGroove = groove({{D::FrameDrum, "x...o...x...o..."},
                                {D::FingerCymbal, "....o.......o..."},
                                {D::Kick, "x.......-......."}});
        s.chorusGroove = groove({{D::FrameDrum, "x...o...x...o..."},
                                 {D::FingerCymbal, "....x.......x..."},
                                 {D::Kick, "x.......o......."},
                                 {D::Shaker, "-...-...-...-..."}});
        s.reverbSize = 0.85;
        s.reverbDamping = 0.5;
        s.reverbPredelay = 0.03;
        s.leadDelay = 0.1f;
        all.push_back(s);
    }
    {
        Style s;
        s.id = "cinematic";
        s.title = "Horizon";
        s.mood = "Sweeping strings and big drums";
        s.bpm = 90;
        s.key = 50;  // D minor
        s.minor = true;
        s.form = {{Sec::Intro, 4},  {Sec::Verse, 8},  {Sec::Chorus, 8}, {Sec::Break, 8},
                  {Sec::Chorus, 8}, {Sec::Chorus, 8}, {Sec::Outro, 4}};
        s.verse = {{0, kMin}, {8, kMaj}, {3, kMaj}, {10, kMaj}};
        // The major chord on 7 raises the seventh: in D minor it is A major with C sharp, which
        // leads strongly back to the tonic.
        s.chorus = {{0, kMin}, {5, kMin}, {8, kMaj}, {7, kMaj}};
        s.bridge = {{8, kMaj}, {10, kMaj}, {3, kMaj}, {7, kSus4}};
        s.bass = BassStyle::Halves;
        s.comp = CompStyle::Ostinato;
        s.compInstrument = I::Pluck;
        // A low range, because the ostinato adds the octave above its lowest voice.
        s.compLow = 45;
        s.compHigh = 62;
        s.pad = I::Strings;
        s.verseLead = I::Piano;
        s.chorusLead = I::Strings;
        s.breakLead = I::Piano;
        s.leadLow = 62;
        s.leadHigh = 79;
        s.density = 0;
        // Adds the large strokes to every chorus, whose groove names only snare and tom, and also
        // changes the fills and the closing hit.
        s.taiko = true;
        s.risers = true;
        s.light = groove({{D::Taiko, "x..............."}});
        s.verseGroove = groove({{D::Taiko, "x.......x......."}, {D::Tom, "......o.......o."}});
        s.chorusGroove = groove({{D::Snare, "....o.......o..."}, {D::Tom, "..o...o...o...o."}});
        s.reverbSize = 0.85;
        s.reverbPredelay = 0.03;
        s.leadDelay = 0.05f;
        all.push_back(s);
    }
    {
        Style s;
        s.id = "quick";
        s.title = "Full Throttle";
        s.mood = "Fast, punchy energy";
        s.bpm = 140;
        s.key = 52;  // E minor
        s.minor = true;
        s.form = {{Sec::Intro, 8},  {Sec::Verse, 8}, {Sec::Chorus, 8}, {Sec::Verse, 8},
                  {Sec::Chorus, 8}, {Sec::Break, 8}, {Sec::Verse, 8},  {Sec::Chorus, 8},
                  {Sec::Chorus, 8}, {Sec::Outro, 4}};
        s.verse = {{0, kMin}, {8, kMaj}, {3, kMaj}, {10, kMaj}};
        // Ends on a major chord on 7, B major in E minor, whose D sharp gives the chorus more pull
        // than the verse's closing D major.
        s.chorus = {{8, kMaj}, {10, kMaj}, {3, kMaj}, {7, kMaj}};
        s.bridge = {{5, kMin}, {0, kMin}, {8, kMaj}, {10, kMaj}};
        s.bass = BassStyle::Drive;
        s.comp = CompStyle::OffStabs;
        s.compInstrument = I::Stab;
        s.pad = I::Pad;
        s.arp = I::Pluck;
        s.arpStep = 0.25;
        s.verseLead = I::Lead;
        s.chorusLead = I::Lead;
        s.breakLead = I::Bell;
        s.leadLow = 64;
        s.leadHigh = 83;
        // Already the busiest, so verse and chorus draw from the same cells and differ by motif,
        // range and groove.
        s.density = 2;
        s.light = groove({{D::Kick, "x.......x......."}, {D::HatClosed, "x.o.x.o.x.o.x.o."}});
        s.verseGroove = groove({{D::Kick, "x.....x...x....."},
                                {D::Snare, "....x.......x..."},
                                {D::HatClosed, "x.o.x.o.x.o.x.o."}});
        s.chorusGroove = groove({{D::Kick, "x.....x...x....."},
                                 {D::Snare, "....x.......x..."},
                                 {D::Clap, "....x.......x..."},
                                 {D::HatClosed, "x-o-x-o-x-o-x-o-"},
                                 {D::HatOpen, "..o...o...o...o."}});
        s.risers = true;
        s.leadDelay = 0.18f;
        all.push_back(s);
    }
    return all;
}

const std::vector<Style>& styles() {
    // Built on the first call and kept until the program ends, so the references that compose()
    // and Context hold stay valid.
    static const std::vector<Style> all = makeStyles();
    return all;
}

}  // namespace

const std::vector<std::string>& styleIds() {
    // Same order as styles(), worked out once; callers share the one list.
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> out;
        for (const Style& s : styles()) {
            out.push_back(s.id);
        }
        return out;
    }();
    return ids;
}

Song compose(const std::string& styleId) {
    for (size_t i = 0; i < styles().size(); ++i) {
        const Style& st = styles()[i];
        if (st.id != styleId) {
            continue;
        }
        Song song;
        song.id = st.id;
        song.title = st.title;
        song.mood = st.mood;
        song.bpm = st.bpm;
        // Only an intro that opens the form counts; a form that starts with another section gives
        // 0.
        song.introBars = st.form.front().type == Sec::Intro ? st.form.front().bars : 0;
        // A fixed seed per position, 1000 for the first style and 1001 for the second, so the same
        // style gives the same notes each time.
        song.seed = 1000 + i;
        song.reverbSize = st.reverbSize;
        song.reverbDamping = st.reverbDamping;
        song.reverbPredelay = st.reverbPredelay;
        // Room for the last chord, which is held for one and a half bars, and at least 4 s for the
        // reverb. With four-beat bars, 120 bpm needs 3 s and gets 4, while 72 bpm gets 5.
        song.tailSeconds = std::max(4.0, 1.5 * song.beatsPerBar * song.secondsPerBeat());
        song.drums.gainDb = st.kitGainDb;
        // The context refers to this song, so arrange() fills it in place; it needs nothing
        // returned.
        Context c(st, song, song.seed);
        arrange(c);
        return song;
    }
    // An unknown id is an error and does not fall back to some other style.
    throw std::invalid_argument("no style " + styleId);
}

}  // namespace songgen
