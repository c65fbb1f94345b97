// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Photos made by the tests themselves with libvips: solid colours, split
// halves, any format libvips can write here, optionally with an EXIF
// orientation flag. Plus a way to keep a frame for inspection.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pixels/image.h"

namespace sorvida::test {

// Which half of the picture gets the second colour; or a checkerboard of
// `cell`-pixel squares, the first colour in the top-left one.
enum class Split { none, leftRight, topBottom, checker };

struct PhotoRecipe {
    int width = 64;
    int height = 48;
    Color first{0.8f, 0.8f, 0.8f, 1};
    Color second{0.8f, 0.8f, 0.8f, 1};  // right or bottom half (as stored)
    Split split = Split::none;
    int orientation = 0;  // EXIF orientation tag written into a JPEG (0: none)
    int cell = 8;         // checker squares, pixels
};

// Encoded image bytes; format is a file suffix libvips saves by (".jpg",
// ".png", ".webp", ".tif", ".gif", ".heic"). Throws when libvips cannot write it.
std::vector<std::uint8_t> encodePhoto(const PhotoRecipe& recipe, const std::string& format);
// The same written to a file.
void writePhoto(const std::filesystem::path& file, const PhotoRecipe& recipe);

// Writes the image as a PNG under the test scratch folder (SORVIDA_TEST_TMP)
// and gives its path: call it when a pixel check fails, to look at the frame.
std::filesystem::path keepForInspection(const Image& image, const std::string& name);

}  // namespace sorvida::test
