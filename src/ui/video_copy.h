// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving a copy of a finished video where the user chose.

#include <filesystem>

#include "base/result.h"

namespace sorvida::ui {

// Copies the regular file `source` to `target` through a hidden temporary
// beside the target that takes its name only when complete, so an existing
// file there is replaced whole or not at all. Refuses a target that is the
// source itself (also through a link) or not a regular file. The error says
// why, e.g. "“a.mp4” is the video itself" or the system's reason.
Result<void> copyVideo(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace sorvida::ui
