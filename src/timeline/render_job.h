// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything one render needs, frozen from a project at the moment a make
// starts; the renderer keeps its own copy, so the project stays editable.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "catalog/destination.h"
#include "catalog/style.h"
#include "music/track.h"
#include "timeline/timeline.h"

namespace sorvida {

struct RenderJob {
    std::vector<std::filesystem::path> photos;  // in video order
    Timeline timeline;
    Style style;
    Shape shape = Shape::vertical;
    MusicChoice music = MusicChoice::none(110);
    double musicStart = 0;  // seconds into the song where the sound starts
    std::string title;
    std::string endLine;
    std::int32_t fps = 30;
    std::optional<VideoEffect> effect;  // absent: the style's own effect
    double beat = 0.5;                  // seconds per beat
    std::vector<std::string> captions;  // one per photo, empty for none
    std::string watermark;

    bool operator==(const RenderJob&) const = default;
};

}  // namespace sorvida
