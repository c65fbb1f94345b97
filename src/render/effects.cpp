#include "render/effects.h"

namespace sorvida {

void applyEffect(VideoEffect, Image&, double, double, PixelSize, RenderContext&) {
    // No effect changes the picture yet.
}

}  // namespace sorvida
