// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A plain 8-bit RGBA bitmap (straight alpha, top row first): thumbnails and
// anything handed to a front end.

#include <cstdint>
#include <vector>

namespace sorvida {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4 bytes, rows top to bottom

    bool operator==(const Bitmap&) const = default;
};

}  // namespace sorvida
