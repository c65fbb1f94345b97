// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures the benchmarks compose from: photo-like, opaque, made in memory so
// no file decoding enters the figures.

#include <vips/vips8>

#include <cmath>
#include <filesystem>
#include <string>

#include "pixels/image.h"

namespace sorvida::bench {

// Smooth colour with some detail; `seed` shifts the pattern between pictures.
inline Image photo(int w, int h, int seed) {
    Image im(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float u = float(x) / float(w), v = float(y) / float(h);
            const float d = 0.5f + 0.5f * std::sin(0.05f * float(x + seed * 17) + 0.03f * float(y));
            im.setPixel(
                x, y,
                Pixel16::from({0.2f + 0.6f * u * d, 0.3f + 0.5f * v, 0.8f - 0.6f * u * v, 1}));
        }
    }
    return im;
}

// A JPEG of noise with detail everywhere, `width` × `height`, written once to
// `name` in the temporary directory (libvips must be started).
inline std::filesystem::path noisePhoto(const std::string& name, int width, int height) {
    const auto path = std::filesystem::temp_directory_path() / name;
    if (!std::filesystem::exists(path)) {
        vips::VImage noise = vips::VImage::gaussnoise(
            width, height, vips::VImage::option()->set("sigma", 40)->set("mean", 128));
        noise.bandjoin({noise.flip(VIPS_DIRECTION_HORIZONTAL), noise.flip(VIPS_DIRECTION_VERTICAL)})
            .cast(VIPS_FORMAT_UCHAR)
            .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
            .jpegsave(path.string().c_str());
    }
    return path;
}

}  // namespace sorvida::bench
