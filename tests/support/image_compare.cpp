#include "support/image_compare.h"

#include <algorithm>
#include <cstdlib>

namespace sorvida::test {

int maxDifference(const Image& a, const Image& b, int fromColumn) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int i = 4 * fromColumn; i < a.stride(); ++i) {
            worst = std::max(worst, std::abs(a.row(y)[i] - b.row(y)[i]));
        }
    }
    return worst;
}

}  // namespace sorvida::test
