#include "model/thumbnail.h"

#include "render/photo.h"

namespace sorvida {

std::optional<Bitmap> makeThumbnail(std::span<const std::uint8_t> bytes, int maxPixel) {
    return PhotoLoader::imageFrom(bytes, maxPixel);
}

}  // namespace sorvida
