// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/transitions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <vector>

#include "pixels/kernel_math.h"

namespace sorvida {

namespace {

// The wipe's soft edge: the blur's sigma and how far both rectangles reach
// beyond the frame.
constexpr double kWipeSigma = 40, kWipeReach = 200;
// The whip's motion blur at the middle of the transition.
constexpr double kWhipRadius = 60;
constexpr float kFlashPeak = 0.95f;

// The bars swipe, from its parameters: angle π/2, bar width 0.125·W, bar
// offset 10, time e.
//
// The frame is cut into bars of the given width across the direction of
// motion (cos angle, sin angle); at π/2 the motion is straight up, so the
// bars are vertical columns, counted from the left. In every bar the
// outgoing picture slides up out of the frame while the incoming one follows
// right below it, as a push of that bar alone. The bars do not move
// together: each lags its left neighbour by `offset` per cent of the
// transition, so the swipe ripples across the frame from left to right.
// With n bars, bar k's own progress is
//     τk = smoothstep(clamp(time·(1 + (n − 1)·g) − k·g, 0, 1)),  g = offset ÷ 100,
// which is 0 for every bar at time 0 and 1 for every bar at time 1.
constexpr double kBarsAngle = std::numbers::pi / 2;
constexpr double kBarsWidth = 0.125;  // of W
constexpr double kBarsOffset = 10;

double smoothstep01(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return v * v * (3 - 2 * v);
}

double standardNormalCdf(double z) { return 0.5 * std::erfc(-z / std::numbers::sqrt2); }

// The spin's map at eased progress e: first the rotation, then the scale,
// both about the centre (cx, cy).
Affine spinMap(double e, double cx, double cy) {
    return Affine::about(
        cx, cy, Affine::rotation(0.5 * std::numbers::pi * e).then(Affine::scale(1 - 0.6 * e)));
}

// Row y of a source: its picture's row when it holds one, else the row made
// into scratch borrowed while this lives.
class SourceRow {
  public:
    SourceRow(const RowSource& source, int y) {
        if (const Image* picture = source.picture()) {
            data_ = picture->row(y);
        } else {
            data_ = source.row(y, scratch_.emplace(source.width()).data());
        }
    }
    const std::uint16_t* data() const { return data_; }

  private:
    std::optional<ScratchRow> scratch_;
    const std::uint16_t* data_;
};

}  // namespace

double easedProgress(double p) { return p * p * (3 - 2 * p); }

double wipeMask(double x, double e, int width, double scale) {
    const double edge = std::max(0.0, (1.3 * e - 0.15) * width);
    // The premultiplied white of (white [−200, edge) over black
    // [−200, W + 200)) blurred along x. Along y both rectangles reach 200
    // pixels (5 sigma) beyond the frame, so the vertical blur leaves 1 to
    // within 3·10⁻⁷ inside it.
    const double sigma = kWipeSigma * scale;
    return standardNormalCdf((edge - x) / sigma) -
           standardNormalCdf((-kWipeReach * scale - x) / sigma);
}

const Image& TransitionSetup::whole(const RowSource& source, bool incoming) const {
    if (const Image* picture = source.picture()) return *picture;
    Image* storage = incoming ? pictures.to : pictures.from;
    Image& made = storage != nullptr
                      ? *storage
                      : ctx.scratch(RenderContext::kScratchSlots - (incoming ? 2 : 1),
                                    source.width(), source.height());
    composeRows(ctx, made, source);
    return made;
}

namespace {

// --- the kinds, each its setup and its row -------------------------------------

// Dissolve: the incoming picture over the outgoing one, ever more opaque.
void dissolveBegin(TransitionState& s, const TransitionSetup&) {
    s.alpha16 = kernel::alphaFixed(static_cast<float>(s.e));
}
const std::uint16_t* dissolveRow(const TransitionState& s, int y, std::uint16_t* out) {
    const std::uint16_t* bottom = s.from.row(y, out);
    if (s.alpha16 == 0) return bottom;
    fx::overRow(SourceRow(s.to, y).data(), bottom, out, s.width, s.alpha16);
    return out;
}

// Push and whip: the incoming picture pushes the outgoing one out to the
// left; the whip blurs the motion, most at the middle.
void pushBegin(TransitionState& s, const TransitionSetup&) { s.radius = 0; }
void whipBegin(TransitionState& s, const TransitionSetup& setup) {
    s.radius = kWhipRadius * setup.scale * std::sin(std::numbers::pi * s.p);
}
const std::uint16_t* pushRow(const TransitionState& s, int y, std::uint16_t* out) {
    const SourceRow a(s.from, y), b(s.to, y);
    fx::pushRow(a.data(), b.data(), s.width, s.e, s.radius, out);
    return out;
}

// Slide up and bars read other rows than the one they make: both pictures
// whole, moved in bands of columns.
void wholePictures(TransitionState& s, const TransitionSetup& setup) {
    s.fromPicture = &setup.whole(s.from, false);
    s.toPicture = &setup.whole(s.to, true);
}
void slideUpBegin(TransitionState& s, const TransitionSetup& setup) {
    s.bands[0] = {0, s.width, 0.35 * s.e * s.height, -(1 - s.e) * s.height};
    s.bandCount = 1;
    wholePictures(s, setup);
}
void barsBegin(TransitionState& s, const TransitionSetup& setup) {
    // At π/2 the bars stand upright; the motion is along +y.
    static_assert(kBarsAngle == std::numbers::pi / 2);
    const int W = s.width;
    const double barWidth = std::max(1.0, kBarsWidth * W);
    const int n =
        std::clamp(static_cast<int>(std::ceil(W / barWidth)), 1, TransitionState::kMaxBars);
    const double g = kBarsOffset / 100;
    for (int k = 0; k < n; ++k) {
        const double tau = smoothstep01(s.e * (1 + (n - 1) * g) - k * g);
        // Whole columns: a column belongs to the bar its centre lies in.
        const int x0 = k == 0 ? 0 : static_cast<int>(std::ceil(k * barWidth - 0.5));
        const int x1 = k == n - 1 ? W : static_cast<int>(std::ceil((k + 1) * barWidth - 0.5));
        s.bands[static_cast<std::size_t>(k)] = {x0, x1, tau * s.height, -(1 - tau) * s.height,
                                                true};
    }
    s.bandCount = n;
    wholePictures(s, setup);
}
const std::uint16_t* bandsRow(const TransitionState& s, int y, std::uint16_t* out) {
    fx::shiftedBandsRow(*s.fromPicture, *s.toPicture,
                        std::span(s.bands.data(), static_cast<std::size_t>(s.bandCount)), y, out);
    return out;
}

// Zoom in: the outgoing picture, scaled up by s ≥ 1 about the centre so it
// covers the whole frame, fading over the incoming one.
void zoomInBegin(TransitionState& s, const TransitionSetup& setup) {
    const double scale = 1 + 0.9 * s.e;
    s.top.emplace(setup.whole(s.from, false),
                  Affine::about(s.width / 2.0, s.height / 2.0, Affine::scale(scale)), Edge::clamp,
                  s.width, s.height, static_cast<float>(1 - s.e));
}
const std::uint16_t* zoomInRow(const TransitionState& s, int y, std::uint16_t* out) {
    s.top->rowInto(y, out, s.to.row(y, out), Blend::over);
    return out;
}

// Flash: the shown picture under a white that peaks at the middle.
void flashBegin(TransitionState& s, const TransitionSetup&) {
    const float alpha = static_cast<float>((1 - 2 * std::abs(s.p - 0.5)) * kFlashPeak);
    s.alpha16 = kernel::fixedWeight(std::clamp(alpha, 0.0f, 1.0f));
}
const std::uint16_t* flashRow(const TransitionState& s, int y, std::uint16_t* out) {
    fx::flashRow(SourceRow(s.shown, y).data(), out, s.width, s.alpha16);
    return out;
}

// Wipe: a soft edge sweeping from left to right.
void wipeBegin(TransitionState& s, const TransitionSetup& setup) {
    // Column weights, kept with the calling thread so a frame allocates
    // nothing once warm.
    auto& weights = *s.weights.emplace();
    weights.resize(static_cast<std::size_t>(s.width));
    for (int x = 0; x < s.width; ++x) {
        const double m = wipeMask(x + 0.5, s.e, s.width, setup.scale);
        weights[static_cast<std::size_t>(x)] =
            static_cast<std::uint32_t>(std::lround(std::clamp(m, 0.0, 1.0) * 65536));
    }
}
const std::uint16_t* wipeRow(const TransitionState& s, int y, std::uint16_t* out) {
    const SourceRow a(s.from, y), b(s.to, y);
    fx::blendByColumnRow(a.data(), b.data(), (*s.weights)->data(), out, s.width);
    return out;
}

// Spin: the outgoing picture turning and shrinking away over the incoming
// one; a moved photo is turned straight into the frame.
void spinBegin(TransitionState& s, const TransitionSetup& setup) {
    const Affine m = spinMap(s.e, s.width / 2.0, s.height / 2.0);
    const float alpha = static_cast<float>(1 - s.e);
    const std::optional<MovedPhoto> photo = s.from.movedPhoto();
    if (photo && fx::TurnedPhoto::applies(*photo, m, alpha)) {
        s.turned.emplace(*photo, m, s.width, s.height, alpha);
    } else {
        s.top.emplace(setup.whole(s.from, false), m, Edge::transparent, s.width, s.height, alpha);
    }
}
const std::uint16_t* spinRow(const TransitionState& s, int y, std::uint16_t* out) {
    const std::uint16_t* under = s.to.row(y, out);
    if (s.turned) {
        if (under != out)
            std::memcpy(out, under, static_cast<std::size_t>(s.width) * 4 * sizeof(std::uint16_t));
        s.turned->over(y, out);
    } else {
        s.top->rowInto(y, out, under, Blend::over);
    }
    return out;
}

// Cut: the outgoing picture, then the incoming one.
void nothingToBegin(TransitionState&, const TransitionSetup&) {}
const std::uint16_t* cutRow(const TransitionState& s, int y, std::uint16_t* out) {
    return s.shown.row(y, out);
}

// Every transition, once, in the order of TransitionKind.
const TransitionDescriptor kDissolve{TransitionKind::dissolve, "dissolve", dissolveBegin,
                                     dissolveRow};
const TransitionDescriptor kPush{TransitionKind::push, "push", pushBegin, pushRow};
const TransitionDescriptor kSlideUp{TransitionKind::slideUp, "slideUp", slideUpBegin, bandsRow};
const TransitionDescriptor kZoomIn{TransitionKind::zoomIn, "zoomIn", zoomInBegin, zoomInRow};
const TransitionDescriptor kWhip{TransitionKind::whip, "whip", whipBegin, pushRow};
const TransitionDescriptor kFlash{TransitionKind::flash, "flash", flashBegin, flashRow};
const TransitionDescriptor kWipe{TransitionKind::wipe, "wipe", wipeBegin, wipeRow};
const TransitionDescriptor kBars{TransitionKind::bars, "bars", barsBegin, bandsRow};
const TransitionDescriptor kSpin{TransitionKind::spin, "spin", spinBegin, spinRow};
const TransitionDescriptor kCut{TransitionKind::cut, "cut", nothingToBegin, cutRow};

constexpr std::array<const TransitionDescriptor*, kAllTransitionKinds.size()> kTransitions{
    &kDissolve, &kPush, &kSlideUp, &kZoomIn, &kWhip, &kFlash, &kWipe, &kBars, &kSpin, &kCut};

}  // namespace

const TransitionDescriptor& transitionDescriptor(TransitionKind kind) {
    const auto i = static_cast<std::size_t>(kind);
    return i < kTransitions.size() ? *kTransitions[i] : kCut;
}

std::span<const TransitionDescriptor* const> transitionDescriptors() { return kTransitions; }

TransitionRows::TransitionRows(RenderContext& ctx, TransitionKind kind, const RowSource& from,
                               const RowSource& to, double p, TransitionPictures pictures,
                               double scale)
    : RowSource(from.width(), from.height()),
      kind_(transitionDescriptor(kind)),
      state_{.from = from,
             .to = to,
             .shown = p < 0.5 ? from : to,
             .width = from.width(),
             .height = from.height(),
             .p = p,
             .e = easedProgress(p)} {
    kind_.begin(state_, TransitionSetup{ctx, pictures, scale});
}

TransitionRows::~TransitionRows() = default;

const std::uint16_t* TransitionRows::row(int y, std::uint16_t* out) const {
    return kind_.row(state_, y, out);
}

}  // namespace sorvida
