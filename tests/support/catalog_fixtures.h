// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "music/track.h"

namespace sorvida::test {

// A catalogue song with just the fields the model reads: id, title, tempo, file.
inline Track makeTrack(const std::string& id, double bpm) {
    Track t;
    t.id = id;
    t.title = id;
    t.bpm = bpm;
    t.file = id + ".m4a";
    return t;
}

}  // namespace sorvida::test
