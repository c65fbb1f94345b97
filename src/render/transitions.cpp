#include "render/transitions.h"

namespace sorvida {

void transition(TransitionKind, const Image& from, const Image& to, double p, PixelSize,
                Image& out, RenderContext& ctx) {
    // Every kind dissolves for now: `to` faded by the eased progress over `from`.
    double e = p * p * (3 - 2 * p);
    compositeOver(ctx, to, static_cast<float>(e), from, out);
}

}  // namespace sorvida
