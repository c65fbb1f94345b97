// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/bitmap.h"

namespace sorvida {

// The size of a picture of a photo.
struct PictureSize {
    int width = 0;
    int height = 0;

    bool operator==(const PictureSize&) const = default;
};

// One picked photo. Identity in lists is `id`; equality compares all fields,
// the thumbnail by which picture it is. The thumbnail is shared, never
// changed, so that copies of the list (the undo history) copy no pixels.
struct Photo {
    std::string id;                       // a fresh UUID
    std::filesystem::path path;           // the copy in the working folder's "photos" folder
    std::shared_ptr<const Bitmap> thumb;  // longest side at most 300; none when undecodable
    std::string caption;                  // the words shown on this photo
    std::filesystem::path source;         // the file it was picked from; empty when unknown
    std::string kept;  // a project file's fields for it that this version does not know
    // Taken in without a thumbnail: the size of a picture of it at most 300
    // pixels long, enough to tell whether it shows; {0, 0} when it could not
    // be decoded, absent when it was not looked at.
    std::optional<PictureSize> looked;

    bool operator==(const Photo&) const = default;
};

}  // namespace sorvida
