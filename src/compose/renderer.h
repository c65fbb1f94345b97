// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns one RenderJob into pictures: frameAt(t) composes the complete output
// frame for one moment of the video (moving photo, transition, effect, title,
// end line, caption, watermark, fade from and to black).

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "base/output_file.h"
#include "base/result.h"
#include "catalog/destination.h"
#include "pixels/image_ops.h"
#include "compose/photo.h"
#include "pixels/rows.h"
#include "compose/transitions.h"
#include "timeline/render_job.h"

namespace sorvida {

class Renderer {
  public:
    // Draws the title, end line and watermark and starts preparing the first
    // photos in the background. Never fails: a text that cannot be drawn is
    // simply left out. Frames are composed on `pool` (it must outlive the
    // renderer), or on a pool of the renderer's own, one thread per
    // hardware thread, when none is given. With `waitForPhoto`, a photo is
    // prepared only once its file is complete (PhotoCache::Wait): a make
    // may start while its photos are still being copied.
    explicit Renderer(RenderJob job, ThreadPool* pool = nullptr,
                      PhotoCache::Wait waitForPhoto = {});
    // The same frames drawn at `output` (reducedFrameSize() of the job's
    // shape: a preview), not drawn whole and shrunk: photos are prepared at
    // that size and every length (text, blurs, offsets, sparkles, grain)
    // scaled by output width ÷ the destination's width, so a frame is the
    // full-size frame scaled, to within resampling. At pixelSize(job.shape)
    // it is the constructor above. With `older`, a renderer about to go,
    // the photos it has prepared at this size are taken over rather than
    // prepared again, those shown around `near` seconds first (see
    // PhotoCache::adoptFrom): an edit that keeps the photos costs no decoding.
    // Photos are prepared ahead from the one shown at `near` on.
    Renderer(RenderJob job, ThreadPool* pool, PixelSize output, Renderer* older = nullptr,
             double near = 0, PhotoCache::Wait waitForPhoto = {});
    ~Renderer();

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    const RenderJob& job() const { return job_; }
    // The frames' size, and theirs to the destination's frame.
    PixelSize size() const { return size_; }
    double scale() const { return scale_; }
    RenderContext& context() { return ctx_; }

    // The first step of an encoding run: lifts the title by 0.18 × H and the
    // end line by 0.12 × H. Happens once; frameAt() does it itself if nobody
    // did, so no frame ever shows the texts unplaced.
    void beginRender();

    // The encoding run (movie/encoder.h): every frame and the job's sound
    // into an MP4 at `path` (of size()), progress after the first frame and
    // every 15, then 1.0. Blocking; the error's message is the sentence the
    // user sees. A stop requested through `stop` ends the run between frames,
    // leaving no file. The result is where the video is (see encodeMovie for
    // `replace`).
    Result<std::filesystem::path> render(const std::filesystem::path& path,
                                         const std::function<void(double)>& progress,
                                         std::stop_token stop = {},
                                         Replace replace = Replace::existing);

    // The finished frame at t seconds: W × H (size()), opaque. The reference stays
    // valid (and unchanged) until the next call. One thread at a time.
    // Also prepares upcoming photos ahead of need in the background.
    const Image& frameAt(double t);
    // The same frame as 8-bit Y'CbCr 4:2:0 (convertToYuv420() of it), made
    // and converted row by row without storing the frame when its effect
    // works on rows. frameAt()'s last frame is not kept.
    void frameYuvAt(double t, const YuvPlanes& out);

    // Segment i's photo as seen `local` seconds after the segment starts,
    // written into out (W × H): zoom about the centre and sideways pan; then
    // `finish` on each row as it is made, when there is one.
    void moving(int i, double local, Image& out, const RowStep& finish = {});
    // The map that puts the prepared photo there (prepared to frame pixels).
    Affine movingMap(int i, double local) const;

    // The prepared photo i (cached, at most four; see PhotoCache).
    const Image8& prepared(int i) { return photos_.prepared(i); }

    // The caption of segment i, placed (lifted by 0.06 × H), or nothing;
    // drawn once and remembered, also when there is none.
    const std::optional<PlacedImage>& caption(int i);

    // The text layers as they stand (absent when not drawn).
    const std::optional<PlacedImage>& titleImage() const { return title_; }
    const std::optional<PlacedImage>& endImage() const { return end_; }
    const std::optional<PlacedImage>& watermarkImage() const { return watermark_; }
    // The watermark's own opacity (applied when it is composited).
    static constexpr float kWatermarkAlpha = 0.75f;

    // The photo-motion parameters at a local time (for tests and tools).
    struct Motion {
        double scale = 1;
        double dx = 0;
    };
    Motion motionAt(int i, double local) const;

  private:
    // The frame at t as rows: use(source, finish) gets the composed picture
    // (photo, transition and any effect that needs it whole) as a row source
    // and the step that finishes each of its rows into the frame.
    template <typename Use>
    void withFrameRows(double t, Use&& use);

    RenderJob job_;
    PixelSize size_;
    double scale_;
    std::unique_ptr<ThreadPool> ownPool_;  // when no pool was given; outlives ctx_
    RenderContext ctx_;
    PhotoCache photos_;
    std::optional<PlacedImage> title_;
    std::optional<PlacedImage> end_;
    std::optional<PlacedImage> watermark_;
    std::map<int, std::optional<PlacedImage>> captions_;
    bool begun_ = false;

    Image frame_;     // the composed frame handed out
    Image incoming_;  // the incoming photo during a transition that needs it whole
    Image blended_;   // the outgoing photo during a transition that needs it whole
};

// When the layers show: the opacity of each at a moment (0 or less: not
// drawn), and the darkening of the fade from and to black.
namespace LayerTiming {
// Title: fades in from 0.3 s over 0.35 s, out over 0.35 s ending at
// min(0.4 × duration, 3.2 s).
double titleAlpha(double t, double duration);
// End line: fades in over 0.35 s from max(0, duration − 2.6 s), stays.
double endLineAlpha(double t, double duration);
// Caption of a segment at `local` seconds into it; `slot` is the second
// segment's start (or the duration); the last segment's fade ends 0.3 s later.
double captionAlpha(double local, double slot, bool lastSegment);
// Brightness added to the whole frame: −1 (black) at t = 0, 0 from 0.25 s to
// duration − 0.4 s, down to −1 again at the end.
double fadeBrightness(double t, double duration);
}  // namespace LayerTiming

// The moment a player at rest shows (before it plays, once it has played to
// the end): the first photo whole, in the middle of its stretch after the
// fade in, any title and its words' fade in, and before its transition or
// the fade out. When the title lasts past that stretch, the middle of the
// stretch where the title is fully shown, else of the stretch after the fade
// in. The video itself is unchanged: it still starts and ends in black.
double restingTime(const RenderJob& job);

// Text layer helpers of the renderer, shared with tools.

}  // namespace sorvida
