// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/bitmap.h"

namespace sorvida {

// One picked photo. Identity in lists is `id`; equality compares all fields.
struct Photo {
    std::string id;                // a fresh UUID
    std::filesystem::path path;    // the copy in the working folder's "photos" folder
    std::optional<Bitmap> thumb;   // longest side at most 300; absent when undecodable
    std::string caption;           // the words shown on this photo
    std::filesystem::path source;  // the file it was picked from; empty when unknown
    std::string kept;              // a project file's fields for it that this version does not know

    bool operator==(const Photo&) const = default;
};

}  // namespace sorvida
