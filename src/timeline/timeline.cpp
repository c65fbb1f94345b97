#include "timeline/timeline.h"

#include <algorithm>
#include <cmath>

namespace sorvida {

TimelineResult buildTimeline(int n, const Style& style, double b, Destination destination,
                             Pace pace) {
    if (n <= 0) {
        return Timeline::Problem::noPhotos();
    }
    const double P = rawValue(pace);
    const double L = maxSeconds(destination);

    // std::round rounds halves away from zero, as the pace rule wants.
    long B = std::lround(style.beatsPerPhoto * P);
    if (B < 2) {
        B = 1;
    }
    const double M = P >= 1 ? 4.5 * P : 4.5;
    while (static_cast<double>(B) * b > M && B >= 2) {
        B /= 2;
    }
    while (static_cast<double>(B) * b < 0.4) {
        B *= 2;
    }
    double T = 0;
    for (;;) {
        // Whole photos times whole beats first, then the beat length.
        T = static_cast<double>(static_cast<long>(n) * B) * b + 1.0;
        if (T <= L) {
            break;
        }
        if (B >= 2) {
            B /= 2;  // may fall below the lower limit; it is not applied again
            continue;
        }
        double fit = std::trunc((L - 1.0) / (1.0 * b));
        int maxPhotos = fit >= 1 ? static_cast<int>(std::min(fit, 2147483647.0)) : 1;
        return Timeline::Problem::tooMany(maxPhotos);
    }

    const double D = static_cast<double>(B) * b;
    const double X = std::min(0.6 * D, style.transitionBeats * b);
    Timeline tl;
    tl.segments.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Segment s;
        s.index = i;
        s.start = i * D;
        s.motionSeed = 13 + 7919 * i;
        if (i < n - 1) {
            TransitionKind k = style.transitions[static_cast<std::size_t>(i) %
                                                 style.transitions.size()];
            s.transitionOut = k;
            s.transitionLength = k == TransitionKind::cut ? 0.0 : X;
            s.duration = D + s.transitionLength;
        } else {
            s.transitionLength = 0;
            s.duration = D + 1.0;
        }
        tl.segments.push_back(s);
    }
    tl.duration = T;
    tl.beatsPerPhoto = static_cast<int>(B);
    tl.photosUsed = n;
    return tl;
}

Timeline::Frame Timeline::frameAt(double t) const {
    const int c = static_cast<int>(segments.size());
    if (c == 0) {
        return Frame{0, t, std::nullopt, 0, std::nullopt};
    }
    const double s = c >= 2 ? segments[1].start : duration;
    double q = std::trunc(t / std::max(s, 0.001));
    int i = 0;
    if (q >= c - 1) {
        i = c - 1;
    } else if (q > 0) {
        i = static_cast<int>(q);
    }
    const double u = t - segments[static_cast<std::size_t>(i)].start;

    const Segment& seg = segments[static_cast<std::size_t>(i)];
    const double Xi = seg.transitionLength;
    if (seg.transitionOut && Xi > 0 && i + 1 < c && u >= s - Xi / 2) {
        return Frame{i, u, i + 1, std::min((u - (s - Xi / 2)) / Xi, 1.0), seg.transitionOut};
    }
    if (i > 0) {
        const Segment& prev = segments[static_cast<std::size_t>(i - 1)];
        const double Xp = prev.transitionLength;
        if (prev.transitionOut && Xp > 0 && u < Xp / 2) {
            return Frame{i - 1, u + s, i, std::min((Xp / 2 + u) / Xp, 1.0), prev.transitionOut};
        }
    }
    return Frame{i, u, std::nullopt, 0, std::nullopt};
}

}  // namespace sorvida
