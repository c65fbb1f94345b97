// SPDX-License-Identifier: GPL-3.0-or-later
// Photo decoding: bytes in, a prepared photo (or the fallback colour) out.
// Sources are capped at 4 MP here: a header claiming 200 MP of noise is a
// legitimate, merely slow decode, and would only slow the search down.
#include <cstddef>
#include <cstdint>
#include <span>

#include "media/process.h"
#include "compose/photo.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sorvida::initProcess({.cleanUpOnSignals = false});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<sorvida::Bitmap> decoded =
        sorvida::PhotoLoader::imageFrom(std::span<const std::uint8_t>(data, size), 256,
                                        /*maxSourcePixels=*/4'000'000);
    if (decoded &&
        (decoded->width > 256 || decoded->height > 256 ||
         decoded->rgba.size() != static_cast<std::size_t>(decoded->width) * decoded->height * 4)) {
        __builtin_trap();
    }
    sorvida::Image prepared = sorvida::preparePhoto(decoded, {48, 64});
    if (prepared.width() != 48 || prepared.height() != 64) {
        __builtin_trap();
    }
    return 0;
}
