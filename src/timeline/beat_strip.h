// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The beat strip: the one picture of a timeline that shows the cuts falling
// on the beat. A tick on every beat, each photo's span from cut to cut, and
// each transition as a mark centred on the beat it hands over on. Plain data
// for whatever draws it (the app's strip, an SVG of it).

#include <optional>
#include <string>
#include <vector>

#include "catalog/style.h"
#include "timeline/timeline.h"

namespace sorvida {

struct BeatStrip {
    double duration = 0;
    double beat = 0;            // seconds per beat
    std::vector<double> beats;  // k × beat, every one from 0 to the duration

    // Photo `index` is the picture on screen from start to end: from the cut
    // that brings it in (0 for the first) to the next cut (the duration for
    // the last). A transition straddles the cut: half before, half after.
    struct Span {
        int index = 0;
        double start = 0;
        double end = 0;
        bool operator==(const Span&) const = default;
    };
    std::vector<Span> photos;

    // The hand-over from photo `from` to the next: centred on `at` (the cut,
    // on a beat), from at − length/2 to at + length/2; a cut has no length.
    struct Mark {
        int from = 0;
        double at = 0;
        double length = 0;
        TransitionKind kind = TransitionKind::cut;
        bool operator==(const Mark&) const = default;
    };
    std::vector<Mark> transitions;
};

// The strip of `timeline` at `beat` seconds per beat (no ticks when the beat
// is not positive).
BeatStrip beatStrip(const Timeline& timeline, double beat);

// The strip as a self-contained SVG picture `width` units wide: the photos
// as numbered boxes, the beats as ticks, the transitions as marks on their
// cuts, and a line of what it shows (style, beat).
std::string beatStripSvg(const BeatStrip& strip, const std::string& caption, int width = 1200);

}  // namespace sorvida
