#pragma once
// Comparing two pictures of the raster layer channel by channel.

#include "render/image.h"

namespace sorvida::test {

// The largest difference of any channel value (16-bit units), from column
// `fromColumn` to the right edge, over all rows.
int maxDifference(const Image& a, const Image& b, int fromColumn = 0);

}  // namespace sorvida::test
