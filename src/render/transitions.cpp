// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/transitions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <vector>

#include "render/kernel_math.h"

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

TransitionRows::TransitionRows(RenderContext& ctx, TransitionKind kind, const RowSource& from,
                               const RowSource& to, double p, TransitionPictures pictures,
                               double scale)
    : RowSource(from.width(), from.height()),
      kind_(kind),
      from_(from),
      to_(to),
      shown_(p < 0.5 ? from : to),
      e_(easedProgress(p)) {
    const int W = width(), H = height();
    const double e = e_;
    const double cx = W / 2.0, cy = H / 2.0;
    switch (kind) {
        case TransitionKind::dissolve: alpha16_ = kernel::alphaFixed(static_cast<float>(e)); return;
        case TransitionKind::push: radius_ = 0; return;
        case TransitionKind::slideUp:
            bands_[0] = {0, W, 0.35 * e * H, -(1 - e) * H};
            bandCount_ = 1;
            break;
        case TransitionKind::zoomIn: {
            // Scaled up by s ≥ 1 about the centre, from covers the whole frame.
            const double s = 1 + 0.9 * e;
            top_.emplace(whole(ctx, from, pictures.from, RenderContext::kScratchSlots - 1),
                         Affine::about(cx, cy, Affine::scale(s)), Edge::clamp, W, H,
                         static_cast<float>(1 - e));
            return;
        }
        case TransitionKind::whip:
            radius_ = kWhipRadius * scale * std::sin(std::numbers::pi * p);
            return;
        case TransitionKind::flash: {
            const float alpha = static_cast<float>((1 - 2 * std::abs(p - 0.5)) * kFlashPeak);
            alpha16_ = kernel::fixedWeight(std::clamp(alpha, 0.0f, 1.0f));
            return;
        }
        case TransitionKind::wipe: {
            // Column weights, kept with the calling thread so a frame
            // allocates nothing once warm.
            auto& weights = *weights_.emplace();
            weights.resize(static_cast<std::size_t>(W));
            for (int x = 0; x < W; ++x) {
                const double m = wipeMask(x + 0.5, e, W, scale);
                weights[static_cast<std::size_t>(x)] =
                    static_cast<std::uint32_t>(std::lround(std::clamp(m, 0.0, 1.0) * 65536));
            }
            return;
        }
        case TransitionKind::bars: {
            // At π/2 the bars stand upright; the motion is along +y.
            static_assert(kBarsAngle == std::numbers::pi / 2);
            const double barWidth = std::max(1.0, kBarsWidth * W);
            const int n = std::clamp(static_cast<int>(std::ceil(W / barWidth)), 1, kMaxBars);
            const double g = kBarsOffset / 100;
            for (int k = 0; k < n; ++k) {
                const double tau = smoothstep01(e * (1 + (n - 1) * g) - k * g);
                // Whole columns: a column belongs to the bar its centre lies in.
                const int x0 = k == 0 ? 0 : static_cast<int>(std::ceil(k * barWidth - 0.5));
                const int x1 =
                    k == n - 1 ? W : static_cast<int>(std::ceil((k + 1) * barWidth - 0.5));
                bands_[static_cast<std::size_t>(k)] = {x0, x1, tau * H, -(1 - tau) * H, true};
            }
            bandCount_ = n;
            break;
        }
        case TransitionKind::spin: {
            const Affine m = spinMap(e, cx, cy);
            const float alpha = static_cast<float>(1 - e);
            const std::optional<MovedPhoto> photo = from.movedPhoto();
            if (photo && fx::TurnedPhoto::applies(*photo, m, alpha)) {
                turned_.emplace(*photo, m, W, H, alpha);
            } else {
                top_.emplace(whole(ctx, from, pictures.from, RenderContext::kScratchSlots - 1), m,
                             Edge::transparent, W, H, alpha);
            }
            return;
        }
        case TransitionKind::cut: return;
    }
    // Slide and bars read other rows than the one they make: both pictures whole.
    fromPicture_ = &whole(ctx, from, pictures.from, RenderContext::kScratchSlots - 1);
    toPicture_ = &whole(ctx, to, pictures.to, RenderContext::kScratchSlots - 2);
}

TransitionRows::~TransitionRows() = default;

const Image& TransitionRows::whole(RenderContext& ctx, const RowSource& source, Image* storage,
                                   int slot) {
    if (const Image* picture = source.picture()) return *picture;
    Image& made = storage != nullptr ? *storage : ctx.scratch(slot, width(), height());
    composeRows(ctx, made, source);
    return made;
}

const std::uint16_t* TransitionRows::row(int y, std::uint16_t* out) const {
    const int W = width();
    switch (kind_) {
        case TransitionKind::dissolve: {
            const std::uint16_t* bottom = from_.row(y, out);
            if (alpha16_ == 0) return bottom;
            fx::overRow(SourceRow(to_, y).data(), bottom, out, W, alpha16_);
            return out;
        }
        case TransitionKind::push:
        case TransitionKind::whip: {
            const SourceRow a(from_, y), b(to_, y);
            fx::pushRow(a.data(), b.data(), W, e_, radius_, out);
            return out;
        }
        case TransitionKind::slideUp:
        case TransitionKind::bars:
            fx::shiftedBandsRow(*fromPicture_, *toPicture_,
                                std::span(bands_.data(), static_cast<std::size_t>(bandCount_)), y,
                                out);
            return out;
        case TransitionKind::zoomIn:
            top_->rowInto(y, out, to_.row(y, out), Blend::over);
            return out;
        case TransitionKind::flash:
            fx::flashRow(SourceRow(shown_, y).data(), out, W, alpha16_);
            return out;
        case TransitionKind::wipe: {
            const SourceRow a(from_, y), b(to_, y);
            fx::blendByColumnRow(a.data(), b.data(), (*weights_)->data(), out, W);
            return out;
        }
        case TransitionKind::spin: {
            const std::uint16_t* under = to_.row(y, out);
            if (turned_) {
                if (under != out)
                    std::memcpy(out, under,
                                static_cast<std::size_t>(W) * 4 * sizeof(std::uint16_t));
                turned_->over(y, out);
            } else {
                top_->rowInto(y, out, under, Blend::over);
            }
            return out;
        }
        case TransitionKind::cut: return shown_.row(y, out);
    }
    return out;
}

}  // namespace sorvida
