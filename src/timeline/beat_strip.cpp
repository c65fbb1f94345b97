// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/beat_strip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sorvida {

// Each photo's span ends where the next segment starts, not after its own duration, which also
// holds the outgoing transition. Three photos held 2 s with 0.5 s transitions in a 7 s video give
// spans 0 to 2, 2 to 4 and 4 to 7. A timeline without segments gives no spans.
BeatStrip beatStrip(const Timeline& timeline, double beat) {
    BeatStrip strip;
    strip.duration = timeline.duration;
    strip.beat = beat;
    if (beat > 0 && timeline.duration > 0) {
        // By index, not by a running sum: the ticks stay on the grid the cuts
        // are placed on however long the video.
        const auto count = static_cast<long>(std::floor(timeline.duration / beat + 1e-9));
        // The 1e-9 saves a last tick that rounding would lose: 0.3 / 0.1 comes out just below 3,
        // and without it the floor would be 2. Counting includes 0, so this makes four ticks.
        for (long k = 0; k <= count; ++k) strip.beats.push_back(static_cast<double>(k) * beat);
    }
    const auto& segs = timeline.segments;
    for (std::size_t i = 0; i < segs.size(); ++i) {
        const bool last = i + 1 == segs.size();
        const double end = last ? timeline.duration : segs[i + 1].start;
        strip.photos.push_back({segs[i].index, segs[i].start, end});
        // A plain cut gets a mark as well, with length 0; the last photo has nothing to hand over
        // to.
        if (!last && segs[i].transitionOut) {
            strip.transitions.push_back(
                {segs[i].index, end, segs[i].transitionLength, *segs[i].transitionOut});
        }
    }
    return strip;
}

namespace {

// Text inside the picture: the five characters XML gives a meaning escaped.
std::string escaped(const std::string& text) {
    // One pass over the input, so the ampersands written here are not escaped again. The bytes of
    // multi-byte UTF-8 characters never equal these five and pass through unchanged.
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string number(double v) {
    char s[32];
    std::snprintf(s, sizeof s, "%.2f", v);
    return s;
}

}  // namespace

// Rows from the top: margin, caption, boxes from 32 to 80, ticks from 80 to 94, margin, 104 units
// in all. Later elements paint over earlier ones, so the transitions lie on the boxes.
std::string beatStripSvg(const BeatStrip& strip, const std::string& caption, int width) {
    constexpr int kMargin = 10, kCaption = 22, kBoxes = 48, kTicks = 14;
    const int height = kMargin + kCaption + kBoxes + kTicks + kMargin;
    const double inner = width - 2 * kMargin;
    const double top = kMargin + kCaption, ticksTop = top + kBoxes;
    // Times outside the video are pinned to the strip's ends, and a zero duration puts everything
    // at the left margin instead of dividing by it. At width 1200, half the duration lands at 10 +
    // 0.5 × 1180 = 600.
    auto x = [&](double t) {
        const double u = strip.duration > 0 ? std::clamp(t / strip.duration, 0.0, 1.0) : 0.0;
        return kMargin + u * inner;
    };
    // A box over the strip's height between two moments.
    auto band = [&](double t0, double t1, const std::string& paint) {
        return "<rect x=\"" + number(x(t0)) + "\" y=\"" + number(top) + "\" width=\"" +
               number(x(t1) - x(t0)) + "\" height=\"" + std::to_string(kBoxes) + "\" " + paint +
               "/>";
    };
    // A vertical line at a moment.
    auto line = [&](double t, double y0, double y1) {
        // The tag is left open: the caller adds its own attributes and closes it.
        return "<line x1=\"" + number(x(t)) + "\" y1=\"" + number(y0) + "\" x2=\"" + number(x(t)) +
               "\" y2=\"" + number(y1) + "\"";
    };
    const std::string w = std::to_string(width), h = std::to_string(height);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" +
                      h + "\" viewBox=\"0 0 " + w + " " + h + "\" font-family=\"sans-serif\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#1c1c1e\"/>\n";
    svg += "<text x=\"" + std::to_string(kMargin) + "\" y=\"" + std::to_string(kMargin + 14) +
           "\" font-size=\"14\" fill=\"#f2f2f7\">" + escaped(caption) + "</text>\n";
    // The photos: numbered boxes, from cut to cut.
    svg += "<g class=\"photos\" font-size=\"16\" text-anchor=\"middle\">\n";
    for (const BeatStrip::Span& p : strip.photos) {
        // The index's parity alternates two greys, so that neighbouring boxes can be told apart.
        svg += band(p.start, p.end, p.index % 2 == 0 ? "fill=\"#3a3a3c\"" : "fill=\"#48484a\"");
        svg += "<text x=\"" + number((x(p.start) + x(p.end)) / 2) + "\" y=\"" +
               number(top + kBoxes / 2.0 + 6) + "\" fill=\"#f2f2f7\">" +
               std::to_string(p.index + 1) + "</text>\n";
    }
    svg += "</g>\n";
    // The transitions: their time as a band, the cut as a line down to the beats.
    svg += "<g class=\"transitions\">\n";
    for (const BeatStrip::Mark& m : strip.transitions) {
        if (m.length > 0) {
            svg += band(m.at - m.length / 2, m.at + m.length / 2,
                        "fill=\"#ff9f0a\" fill-opacity=\"0.35\"");
        }
        svg +=
            line(m.at, top, ticksTop + kTicks) + " stroke=\"#ff9f0a\" stroke-width=\"2\"><title>" +
            escaped(std::string(rawValue(m.kind))) + " at " + number(m.at) + " s</title></line>\n";
    }
    svg += "</g>\n";
    // The beats.
    svg += "<g class=\"beats\" stroke=\"#8e8e93\" stroke-width=\"1\">\n";
    for (double b : strip.beats) svg += line(b, ticksTop, ticksTop + kTicks) + "/>\n";
    svg += "</g>\n</svg>\n";
    return svg;
}

}  // namespace sorvida
