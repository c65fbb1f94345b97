// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/image_compare.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace sorvida::test {

// Measures how far two pictures differ, and shrinks one to half size. Rows are read as 16-bit
// values, four to a pixel, and the loops take their bounds from the first image, so the second
// must have the same dimensions.
int maxDifference(const Image& a, const Image& b, int fromColumn) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int i = 4 * fromColumn; i < a.stride(); ++i) {
            worst = std::max(worst, std::abs(a.row(y)[i] - b.row(y)[i]));
        }
    }
    return worst;
}

double psnr(const Image& a, const Image& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const std::uint16_t *p = a.row(y), *q = b.row(y);
        for (int x = 0; x < a.width(); ++x) {
            for (int c = 0; c < 3; ++c) {
                const double d = double(p[4 * x + c]) - q[4 * x + c];
                sum += d * d;
            }
        }
    }
    const double mse = sum / (3.0 * a.width() * a.height());
    // Equal images have no error to divide by, so they are answered here.
    if (mse == 0) return std::numeric_limits<double>::infinity();
    return 10 * std::log10(double(kOne) * kOne / mse);
}

Image halved(const Image& image) {
    Image out(image.width() / 2, image.height() / 2);
    for (int y = 0; y < out.height(); ++y) {
        const std::uint16_t *r0 = image.row(2 * y), *r1 = image.row(2 * y + 1);
        std::uint16_t* o = out.row(y);
        for (int i = 0; i < 4 * out.width(); ++i) {
            const int x = i / 4, c = i % 4;
            // Output pixel x reads columns 2x and 2x + 1 of both rows. Adding 2 before the
            // division rounds to nearest: a sum of 10 gives 3.
            const int s = r0[8 * x + c] + r0[8 * x + 4 + c] + r1[8 * x + c] + r1[8 * x + 4 + c];
            o[i] = static_cast<std::uint16_t>((s + 2) / 4);
        }
    }
    return out;
}

}  // namespace sorvida::test
