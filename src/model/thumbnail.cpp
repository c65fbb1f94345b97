// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/thumbnail.h"

#include <atomic>

#include "compose/photo.h"

namespace sorvida {

namespace {

// Decodes image bytes through PhotoLoader, either returning the bitmap and counting the attempt or
// keeping only its dimensions. The count orders no other data, so relaxed atomics are enough.
std::atomic<std::uint64_t> gThumbnailsMade{0};

}  // namespace

std::optional<Bitmap> makeThumbnail(std::span<const std::uint8_t> bytes, int maxPixel) {
    // Counted before decoding, so failed attempts are included.
    gThumbnailsMade.fetch_add(1, std::memory_order_relaxed);
    return PhotoLoader::imageFrom(bytes, maxPixel);
}

PictureSize lookAt(std::span<const std::uint8_t> bytes, int maxPixel) {
    const std::optional<Bitmap> picture = PhotoLoader::imageFrom(bytes, maxPixel);
    return picture ? PictureSize{picture->width, picture->height} : PictureSize{};
}

std::uint64_t thumbnailsMade() { return gThumbnailsMade.load(std::memory_order_relaxed); }

}  // namespace sorvida
