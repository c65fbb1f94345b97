#include "model/thumbnail.h"

namespace sorvida {

// Placeholder until the photo decoder lands.
std::optional<Bitmap> makeThumbnail(std::span<const std::uint8_t>, int) { return std::nullopt; }

}  // namespace sorvida
