#pragma once
// The hand-over from one photo to the next: one picture from the outgoing
// and the incoming picture at a progress p.

#include <functional>

#include "catalog/destination.h"
#include "catalog/vocabulary.h"
#include "render/image_ops.h"

namespace sorvida {

// Writes the transition picture of `kind` from `from` to `to` at progress p
// (0 ... 1) into `out`, which takes the frame size W × H (`size`); `from` and
// `to` are W × H pictures (extent (0, 0, W, H)). Every pixel of out is
// written, so the result has exactly the frame's extent. out must be a third
// image (not from or to). Pure: depends only on its arguments; scratch images
// of ctx may be used within the call.
void transition(TransitionKind kind, const Image& from, const Image& to, double p,
                PixelSize size, Image& out, RenderContext& ctx);

// A step that works on one finished row of the frame at a time (its pixels,
// y): a colour effect that depends only on the row's own pixels and place.
using RowStep = std::function<void(std::uint16_t* row, int y)>;

// The same, then `finish` on every row of out, exactly once each. The kinds
// that make out row by row finish each row as soon as it is made, while it is
// still in the cache, instead of in a second pass over the frame.
void transition(TransitionKind kind, const Image& from, const Image& to, double p,
                PixelSize size, Image& out, RenderContext& ctx, const RowStep& finish);

// The same into a moved photo instead of a picture of it, with `finish`
// when there is one: the same pixels. The kinds that can make the incoming
// picture row by row as they go (spin) never make it whole, which saves a
// frame-sized write and read; for the others it is made into `toPicture`
// first.
void transition(TransitionKind kind, const Image& from, const MovedPhoto& to, double p, PixelSize size,
                Image& out, Image& toPicture, RenderContext& ctx, const RowStep* finish);
// The same from a moved photo too: the kinds that can turn the outgoing photo
// straight into the frame (spin) resample it once instead of twice (within
// rounding of the picture path: a picture of it warped again) and never make
// either picture; for the others the outgoing picture is made into
// `fromPicture` first.
void transition(TransitionKind kind, const MovedPhoto& from, const MovedPhoto& to, double p, PixelSize size,
                Image& out, Image& fromPicture, Image& toPicture, RenderContext& ctx, const RowStep* finish);

// The eased progress of every kind that does not use p itself:
// e = p²(3 − 2p), 0 at 0, 0.5 at 0.5, 1 at 1.
double easedProgress(double p);

// The wipe's mask at column centre x (frame pixels) for eased progress e:
// how much of the incoming picture shows there, 0 ... 1. It is the blurred
// (sigma 40) white rectangle from −200 to the edge (1.3·e − 0.15)·W (at
// least 0) over a black one reaching 200 pixels beyond the frame.
double wipeMask(double x, double e, int width);

}  // namespace sorvida
