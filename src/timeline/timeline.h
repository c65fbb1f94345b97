// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The beat-synced plan of a video: how long each photo stays, where each
// transition sits (centred on the beat) and how long the video runs.

#include <optional>
#include <variant>
#include <vector>

#include "catalog/destination.h"
#include "catalog/style.h"

namespace sorvida {

struct Segment {
    int index = 0;
    double start = 0;     // seconds; index × D, a product rather than a running sum
    double duration = 0;  // own time plus the outgoing transition (plus 1 s for the last)
    std::optional<TransitionKind> transitionOut;  // absent on the last photo
    double transitionLength = 0;                  // 0 for cut and for the last photo
    int motionSeed = 13;                          // 13 + 7919 × index

    bool operator==(const Segment&) const = default;
};

struct Timeline {
    std::vector<Segment> segments;  // one per photo, never empty
    double duration = 0;
    int beatsPerPhoto = 1;
    int photosUsed = 0;

    struct Frame {
        int segment = 0;  // the main (outgoing) picture
        double localTime = 0;
        std::optional<int> incoming;  // present only inside a transition
        double blend = 0;             // 0 ... 1, rising through the transition
        std::optional<TransitionKind> kind;

        bool operator==(const Frame&) const = default;
    };

    struct Problem {
        enum class Case { tooMany, noPhotos };
        Case kind = Case::noPhotos;
        int maxPhotos = 0;  // meaningful for tooMany only; at least 1

        static Problem tooMany(int maxPhotos) { return {Case::tooMany, maxPhotos}; }
        static Problem noPhotos() { return {Case::noPhotos, 0}; }
        bool operator==(const Problem&) const = default;
    };

    // What to draw at time t (seconds); clamps to the first and last segment.
    Frame frameAt(double t) const;

    bool operator==(const Timeline&) const = default;
};

using TimelineResult = std::variant<Timeline, Timeline::Problem>;

// Builds the timeline for `photoCount` photos of a style at a beat of `beat`
// seconds, with the destination's limit and the pace.
TimelineResult buildTimeline(int photoCount, const Style& style, double beat,
                             Destination destination, Pace pace);

// A time in whole seconds as every place shows it (the status line, the
// preview's clock and length), so that they agree: to the nearest second,
// an exact half to the even neighbour, as printf's "%.0f" writes it.
long long wholeSeconds(double seconds);

}  // namespace sorvida
