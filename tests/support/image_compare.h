// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Comparing two pictures of the raster layer channel by channel.

#include "pixels/image.h"

namespace sorvida::test {

// The largest difference of any channel value (16-bit units), from column
// `fromColumn` to the right edge, over all rows.
int maxDifference(const Image& a, const Image& b, int fromColumn = 0);

// The peak signal-to-noise ratio of b against a, in dB, over the colour
// channels of images of the same size (infinity when they are equal).
double psnr(const Image& a, const Image& b);

// The image at half its size, each pixel the mean of a 2 × 2 block (an odd
// last row or column is left out).
Image halved(const Image& image);

}  // namespace sorvida::test
