// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "base/bitmap.h"
#include "model/photo.h"

namespace sorvida {

// An upright thumbnail of the image bytes, longest side at most `maxPixel`,
// or nothing when the bytes do not decode as an image or claim more pixels
// than PhotoLoader::kMaxSourcePixels (the renderer's own caps); throws
// std::bad_alloc when memory ran short. The bytes are best read with
// readFile(), which reads no file beyond kMaxFileBytes.
std::optional<Bitmap> makeThumbnail(std::span<const std::uint8_t> bytes, int maxPixel);

// The size of the picture makeThumbnail would make, {0, 0} when the bytes do
// not decode (a shortage throws, as there); not counted as a thumbnail, and
// the pixels are not kept.
PictureSize lookAt(std::span<const std::uint8_t> bytes, int maxPixel);

// How many thumbnails this process has made (tried to decode) so far, from
// any thread: for diagnostics, and for tests that hold a path to making none.
std::uint64_t thumbnailsMade();

}  // namespace sorvida
