// SPDX-License-Identifier: GPL-3.0-or-later
#include "compose/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/words.h"
#include "compose/effects.h"
#include "compose/text.h"
#include "compose/transitions.h"
#include "pixels/kernel_math.h"
#include "pixels/kernels.h"

namespace sorvida {

namespace {

constexpr double kZoomAmount = 0.14;
constexpr double kPanAmount = 0.035;
constexpr double kShortestSegment = 0.01;
constexpr double kTitleLift = 0.18, kEndLift = 0.12, kCaptionLift = 0.06;
constexpr double kTextFade = 0.35, kCaptionFade = 0.3;
// The title comes in this late and is gone by a share of the video, at most
// a few seconds; the video fades in from and out to black over these.
constexpr double kTitleStart = 0.3, kTitleShare = 0.4, kTitleLongest = 3.2;
constexpr double kFadeIn = 0.25, kFadeOut = 0.4;

double titleEnd(double duration) { return std::min(kTitleShare * duration, kTitleLongest); }
constexpr double kWatermarkScale = 0.55, kWatermarkTop = 0.025;
// Photos prepared ahead of the one on screen.
constexpr int kLookAhead = 2;

// Text layers are placed on whole pixels so they stay as crisp as drawn.
int wholePixels(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

namespace LayerTiming {

double titleAlpha(double t, double duration) {
    const double end = titleEnd(duration);
    if (t < kTitleStart || t > end) return 0;
    return std::min({1.0, (t - kTitleStart) / kTextFade, (end - t) / kTextFade});
}

double endLineAlpha(double t, double duration) {
    const double start = std::max(0.0, duration - 2.6);
    if (t < start || t > duration + 1) return 0;
    return std::min({1.0, (t - start) / kTextFade, (duration + 1 - t) / kTextFade});
}

double captionAlpha(double local, double slot, bool lastSegment) {
    const double b = lastSegment ? 1 : 0;
    return std::min({1.0, local / kCaptionFade, (slot - local) / kCaptionFade + b});
}

double fadeBrightness(double t, double duration) {
    const double B = std::min((duration - t) / kFadeOut, t / kFadeIn);
    return B < 1 ? -(1 - std::max(0.0, B)) : 0.0;
}

}  // namespace LayerTiming

double restingTime(const RenderJob& job) {
    const Timeline& tl = job.timeline;
    const double duration = tl.duration;
    if (tl.segments.empty() || !(duration > 0)) return 0;
    // The first photo alone, neither faded nor in a transition: from where
    // the fade in ends to where the next photo starts coming in (centred on
    // the cut) or the fade out begins.
    const Segment& first = tl.segments.front();
    const bool more = tl.segments.size() >= 2;
    const double slot = more ? tl.segments[1].start : duration;
    const double fadeIn = kFadeIn, fadeOut = duration - kFadeOut;
    double from = fadeIn;
    double to =
        std::min(more && first.transitionOut ? slot - first.transitionLength / 2 : slot, fadeOut);
    // Its words, when it has some, fully in and not yet going.
    if (!job.captions.empty() && !blankWords(job.captions.front())) {
        from = std::max(from, kCaptionFade);
        if (more) to = std::min(to, slot - kCaptionFade);
    }
    auto middle = [](double a, double b) { return (a + b) / 2; };
    if (!(to > from)) return std::clamp(fadeIn, 0.0, duration);
    if (blankWords(job.title)) return middle(from, to);
    // After the title when it is gone before the photo goes; else while it
    // is fully shown.
    const double titleGone = titleEnd(duration);
    if (to > std::max(from, titleGone)) return middle(std::max(from, titleGone), to);
    const double fullFrom = std::max(from, kTitleStart + kTextFade);
    const double fullTo = std::min(to, titleGone - kTextFade);
    return fullTo > fullFrom ? middle(fullFrom, fullTo) : middle(from, to);
}

Renderer::Renderer(RenderJob job, ThreadPool* pool, PhotoCache::Wait waitForPhoto)
    : Renderer(job, pool, pixelSize(job.shape), nullptr, 0, std::move(waitForPhoto)) {}

Renderer::Renderer(RenderJob job, ThreadPool* pool, PixelSize output, Renderer* older, double near,
                   PhotoCache::Wait waitForPhoto)
    : job_(std::move(job)),
      size_(output),
      scale_(double(output.width) / pixelSize(job_.shape).width),
      ownPool_(pool != nullptr ? nullptr : std::make_unique<ThreadPool>()),
      ctx_(pool != nullptr ? *pool : *ownPool_),
      photos_(job_.photos, size_, scale_,
              effectDescriptor(job_.effect.value_or(job_.style.effect)).photoLook,
              std::move(waitForPhoto)) {
    const int first = job_.timeline.frameAt(near).segment;
    if (older != nullptr) photos_.adoptFrom(older->photos_, first);
    // The next photo first: the first frame, asked for at once, takes its own
    // photo off the queue and prepares it on the asking thread meanwhile.
    photos_.prefetch(first + 1);
    photos_.prefetch(first);
    const TitleStyle look = job_.style.titleStyle;
    if (!blankWords(job_.title)) {
        if (auto im = textImage(job_.title, look, size_.width, true, scale_))
            title_ = PlacedImage{std::move(*im), 0, 0};
    }
    if (!blankWords(job_.endLine)) {
        if (auto im = textImage(job_.endLine, look, size_.width, false, scale_))
            end_ = PlacedImage{std::move(*im), 0, 0};
    }
    std::string_view mark = trimmedWords(job_.watermark);
    if (!mark.empty()) {
        if (auto im = textImage(mark, TitleStyle::clean, size_.width, false, scale_)) {
            // Scaled by 0.55, centred, its top 2.5 % of H below the frame's
            // top. The scaled size is fractional; the fraction of the offset is
            // resampled in so the placed image sits on whole pixels.
            const double sw = im->width() * kWatermarkScale, sh = im->height() * kWatermarkScale;
            const double ox = (size_.width - sw) / 2;
            const double oy = size_.height - sh - kWatermarkTop * size_.height;
            const int ix = static_cast<int>(std::floor(ox)), iy = static_cast<int>(std::floor(oy));
            const double fx = ox - ix, fy = oy - iy;
            PlacedImage placed{
                Image(static_cast<int>(std::ceil(sw + fx)), static_cast<int>(std::ceil(sh + fy))),
                ix, iy};
            warp(ctx_, *im, Affine::scale(kWatermarkScale).then(Affine::translation(fx, fy)),
                 Edge::transparent, placed.image);
            multiplyAlpha(ctx_, placed.image, kWatermarkAlpha);
            watermark_ = std::move(placed);
        }
    }
}

Renderer::~Renderer() = default;

void Renderer::beginRender() {
    if (begun_) return;
    begun_ = true;
    if (title_) title_->y += wholePixels(kTitleLift * size_.height);
    if (end_) end_->y += wholePixels(kEndLift * size_.height);
}

Renderer::Motion Renderer::motionAt(int i, double local) const {
    const Segment& seg = job_.timeline.segments.at(static_cast<std::size_t>(i));
    const double d = seg.duration > kShortestSegment ? seg.duration : kShortestSegment;
    const double u = std::clamp(local / d, 0.0, 1.0);
    const double m = job_.style.motion;
    const double z = (seg.motionSeed % 2 != 0) ? 1 - u : u;
    const int k = seg.motionSeed % 3 - 1;
    return {1 + kZoomAmount * m * z, (u - 0.5) * k * kPanAmount * m * size_.width};
}

Affine Renderer::movingMap(int i, double local) const {
    const Motion mo = motionAt(i, local);
    const double W = size_.width, H = size_.height;
    return Affine::translation(-W / 2, -H / 2)
        .then(Affine::scale(mo.scale))
        .then(Affine::translation(W / 2 + mo.dx, H / 2));
}

void Renderer::moving(int i, double local, Image& out, const RowStep& finish) {
    const MovedRows photo(MovedPhoto{photos_.prepared(i), movingMap(i, local)}, size_.width,
                          size_.height);
    composeRows(ctx_, out, photo, finish);
}

const std::optional<PlacedImage>& Renderer::caption(int i) {
    if (auto it = captions_.find(i); it != captions_.end()) return it->second;
    std::optional<PlacedImage> layer;
    if (i >= 0 && i < static_cast<int>(job_.captions.size())) {
        std::string_view text = trimmedWords(job_.captions[static_cast<std::size_t>(i)]);
        if (!text.empty()) {
            if (auto im = textImage(text, job_.style.titleStyle, size_.width, false, scale_)) {
                layer = PlacedImage{std::move(*im), 0, wholePixels(kCaptionLift * size_.height)};
            }
        }
    }
    return captions_.emplace(i, std::move(layer)).first->second;
}

namespace {

// What turns the composed picture into the frame, row by row: the colour
// look (when it works on rows), the text layers over it in order, and the
// fade from and to black, text included. Each is a per-pixel step, so a
// row finished here has exactly the pixels whole-frame passes would give.
class FinishRows {
  public:
    explicit FinishRows(int width) : width_(width) {}

    void look(const RowLook& look) { look_ = &look; }
    void layer(const PlacedImage& layer, double alpha) {
        const std::uint32_t alpha16 = kernel::alphaFixed(static_cast<float>(alpha));
        if (alpha16 == 0 || layer.image.empty()) return;
        layers_[static_cast<std::size_t>(count_++)] = {&layer, alpha16};
    }
    void fade(double brightness) {
        fade_ = ColorControls{.saturation = 1, .brightness = static_cast<float>(brightness)};
    }

    void operator()(std::uint16_t* row, int y) const {
        if (look_ != nullptr) (*look_)(row, y);
        for (int i = 0; i < count_; ++i) {
            const Layer& l = layers_[static_cast<std::size_t>(i)];
            fx::placedOverRow(*l.image, l.alpha16, y, row, width_);
        }
        if (fade_) colorControlsRow(*fade_, row, width_);
    }
    // As a row step, or nothing when there is nothing to do.
    RowStep step() const {
        if (look_ == nullptr && count_ == 0 && !fade_) return {};
        return std::cref(*this);
    }

  private:
    struct Layer {
        const PlacedImage* image = nullptr;
        std::uint32_t alpha16 = 0;
    };
    int width_;
    const RowLook* look_ = nullptr;
    std::array<Layer, 4> layers_{};  // title, end line, caption, watermark
    int count_ = 0;
    std::optional<ColorControls> fade_;
};

}  // namespace

template <typename Use>
void Renderer::withFrameRows(double t, Use&& use) {
    beginRender();
    const Timeline& tl = job_.timeline;
    const Timeline::Frame f = tl.frameAt(t);
    if (!f.incoming) {
        // Between transitions only: a transition holds up to three
        // frame-sized pictures, and preparing a photo beside it would add its own to the
        // make's peak memory. The pictures a transition needs are given back
        // until the next one.
        for (int k = 1; k <= kLookAhead; ++k) photos_.prefetch(f.segment + k);
        incoming_.release();
        blended_.release();
    }

    // The steps after the picture: 4. title, 5. end line, 6. the photo's
    // caption, 7. watermark, 8. fade from and to black.
    const double duration = tl.duration;
    FinishRows finish(size_.width);
    if (title_) finish.layer(*title_, LayerTiming::titleAlpha(t, duration));
    if (end_) finish.layer(*end_, LayerTiming::endLineAlpha(t, duration));
    if (const auto& cap = caption(f.segment)) {
        const double slot = tl.segments.size() >= 2 ? tl.segments[1].start : duration;
        const bool last = f.segment == static_cast<int>(tl.segments.size()) - 1;
        finish.layer(*cap, LayerTiming::captionAlpha(f.localTime, slot, last));
    }
    if (watermark_) finish.layer(*watermark_, 1.0);
    if (const double b = LayerTiming::fadeBrightness(t, duration); b < 0) finish.fade(b);

    // 3. The effect, on the photos only, in the cheapest form its
    // descriptor has: a row step is done on each row as it is made, as the
    // first finishing step; an effect that reads other rows needs the
    // picture whole. Between transitions, a look that is the same
    // everywhere and always comes with the photo, done once when the photo
    // was prepared rather than on every frame: it differs from the look done
    // after the motion's resampling only by that resampling's rounding; and
    // an effect that moves the picture joins the photo's own motion (one
    // resampling of the photo, not a second of the whole frame). In a
    // transition both are done on the blend, as the blend's other picture
    // may not be a photo at all (a flash's white).
    const EffectDescriptor& effect = effectDescriptor(job_.effect.value_or(job_.style.effect));
    const EffectFrame at{.t = t, .beat = job_.beat, .size = size_, .scale = scale_, .ctx = &ctx_};
    const bool transition = f.incoming && f.kind;
    const bool lookDone = !transition && photos_.look() != fx::Look::none;
    std::optional<RowLook> look;
    std::optional<Affine> motion;
    if (!transition && effect.motion != nullptr) {
        EffectMotion m = effect.motion(at);
        motion = m.map;
        look = std::move(m.rows);
    } else if (effect.rows != nullptr) {
        look = effect.rows(at, lookDone);
    }
    if (look) finish.look(*look);
    const auto effected = [&](const RowSource& picture) {
        if (look || lookDone || effect.whole == nullptr) {
            use(picture, finish.step());
            return;
        }
        composeRows(ctx_, frame_, picture);
        effect.whole(frame_, at);
        use(PictureRows(frame_), finish.step());
    };

    // 1. The moving photo, or 2. the transition into the next photo.
    if (transition) {
        const auto& segs = tl.segments;
        double u = f.localTime - (segs[static_cast<std::size_t>(*f.incoming)].start -
                                  segs[static_cast<std::size_t>(f.segment)].start);
        // A photo stays prepared while its neighbour is asked for.
        const MovedRows from(
            MovedPhoto{photos_.prepared(f.segment), movingMap(f.segment, f.localTime)}, size_.width,
            size_.height);
        const MovedRows to(
            MovedPhoto{photos_.prepared(*f.incoming), movingMap(*f.incoming, std::max(0.0, u))},
            size_.width, size_.height);
        const TransitionRows blend(ctx_, *f.kind, from, to, f.blend, {&blended_, &incoming_},
                                   scale_);
        effected(blend);
    } else {
        const Image8& shown = lookDone ? photos_.looked(f.segment) : photos_.prepared(f.segment);
        Affine map = movingMap(f.segment, f.localTime);
        if (motion) map = map.then(*motion);
        const MovedRows photo(MovedPhoto{shown, map}, size_.width, size_.height);
        effected(photo);
    }
}

const Image& Renderer::frameAt(double t) {
    withFrameRows(t, [&](const RowSource& rows, const RowStep& finish) {
        if (rows.picture() != &frame_) {
            composeRows(ctx_, frame_, rows, finish);
        } else if (finish) {
            ctx_.pool().forRows(size_.height, [&](int y0, int y1) {
                for (int y = y0; y < y1; ++y) finish(frame_.row(y), y);
            });
        }
    });
    // Every layer was evaluated over exactly (0, 0, W, H).
    return frame_;
}

void Renderer::frameYuvAt(double t, const YuvPlanes& out) {
    withFrameRows(t, [&](const RowSource& rows, const RowStep& finish) {
        convertRowsToYuv420(ctx_, rows, finish, out.y, out.strideY, out.u, out.strideU, out.v,
                            out.strideV);
    });
}

}  // namespace sorvida
