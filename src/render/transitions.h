#pragma once
// The hand-over from one photo to the next: one picture from the outgoing
// and the incoming picture at a progress p.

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

}  // namespace sorvida
