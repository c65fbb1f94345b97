// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/timeline.h"

#include <algorithm>
#include <cmath>

namespace sorvida {

TimelineResult buildTimeline(int photoCount, const Style& style, double beat,
                             Destination destination, Pace pace) {
    if (photoCount <= 0) {
        return Timeline::Problem::noPhotos();
    }
    const double paceFactor = rawValue(pace);
    const double maxLength = maxSeconds(destination);

    // std::round rounds halves away from zero, as the pace rule wants.
    long beatsPerPhoto = std::lround(style.beatsPerPhoto * paceFactor);
    if (beatsPerPhoto < 2) {
        beatsPerPhoto = 1;
    }
    const double longestHold = paceFactor >= 1 ? 4.5 * paceFactor : 4.5;
    while (static_cast<double>(beatsPerPhoto) * beat > longestHold && beatsPerPhoto >= 2) {
        beatsPerPhoto /= 2;
    }
    while (static_cast<double>(beatsPerPhoto) * beat < 0.4) {
        beatsPerPhoto *= 2;
    }
    double length = 0;
    for (;;) {
        // Whole photos times whole beats first, then the beat length.
        length = static_cast<double>(static_cast<long>(photoCount) * beatsPerPhoto) * beat + 1.0;
        if (length <= maxLength) {
            break;
        }
        if (beatsPerPhoto >= 2) {
            beatsPerPhoto /= 2;  // may fall below the lower limit; it is not applied again
            continue;
        }
        double fit = std::trunc((maxLength - 1.0) / (1.0 * beat));
        int maxPhotos = fit >= 1 ? static_cast<int>(std::min(fit, 2147483647.0)) : 1;
        return Timeline::Problem::tooMany(maxPhotos);
    }

    const double hold = static_cast<double>(beatsPerPhoto) * beat;  // one photo's own time
    const double transitionLength = std::min(0.6 * hold, style.transitionBeats * beat);
    Timeline tl;
    tl.segments.reserve(static_cast<std::size_t>(photoCount));
    for (int i = 0; i < photoCount; ++i) {
        Segment s;
        s.index = i;
        s.start = i * hold;
        s.motionSeed = 13 + 7919 * i;
        if (i < photoCount - 1) {
            TransitionKind k =
                style.transitions[static_cast<std::size_t>(i) % style.transitions.size()];
            s.transitionOut = k;
            s.transitionLength = k == TransitionKind::cut ? 0.0 : transitionLength;
            s.duration = hold + s.transitionLength;
        } else {
            s.transitionLength = 0;
            s.duration = hold + 1.0;
        }
        tl.segments.push_back(s);
    }
    tl.duration = length;
    tl.beatsPerPhoto = static_cast<int>(beatsPerPhoto);
    tl.photosUsed = photoCount;
    return tl;
}

Timeline::Frame Timeline::frameAt(double t) const {
    const int count = static_cast<int>(segments.size());
    if (count == 0) {
        return Frame{0, t, std::nullopt, 0, std::nullopt};
    }
    // Segments start a whole hold apart; the first two give it.
    const double hold = count >= 2 ? segments[1].start : duration;
    const double held = std::trunc(t / std::max(hold, 0.001));
    int i = 0;
    if (held >= count - 1) {
        i = count - 1;
    } else if (held > 0) {
        i = static_cast<int>(held);
    }
    const double local = t - segments[static_cast<std::size_t>(i)].start;

    // A transition is centred on the cut: half of it before, half after.
    const Segment& seg = segments[static_cast<std::size_t>(i)];
    const double out = seg.transitionLength;
    if (seg.transitionOut && out > 0 && i + 1 < count && local >= hold - out / 2) {
        return Frame{i, local, i + 1, std::min((local - (hold - out / 2)) / out, 1.0),
                     seg.transitionOut};
    }
    if (i > 0) {
        const Segment& prev = segments[static_cast<std::size_t>(i - 1)];
        const double in = prev.transitionLength;
        if (prev.transitionOut && in > 0 && local < in / 2) {
            return Frame{i - 1, local + hold, i, std::min((in / 2 + local) / in, 1.0),
                         prev.transitionOut};
        }
    }
    return Frame{i, local, std::nullopt, 0, std::nullopt};
}

long long wholeSeconds(double seconds) {
    // The default rounding mode, to nearest with ties to even, is printf's.
    return seconds > 0 ? std::llrint(seconds) : 0;
}

}  // namespace sorvida
