#pragma once
// The colour or light effect over every frame's photo layer (after motion
// and transitions, before any text).

#include "catalog/destination.h"
#include "catalog/vocabulary.h"
#include "render/image_ops.h"

namespace sorvida {

// Applies `effect` to `image` in place: the W × H photo layer (`size`) of the
// frame at time t (seconds into the video), with `beat` seconds per beat
// (0 or less: no beat). The result keeps the extent (0, 0, W, H). Pure: the
// same arguments always give the same pixels; scratch images of ctx may be
// used within the call. VideoEffect::none leaves the image untouched.
void applyEffect(VideoEffect effect, Image& image, double t, double beat, PixelSize size,
                 RenderContext& ctx);

}  // namespace sorvida
