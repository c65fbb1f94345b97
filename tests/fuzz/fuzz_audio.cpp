// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a song file: the song reader never crashes or hangs, and an
// answer is always one of the tempi the estimate can give.
#include <cstddef>
#include <cstdint>
#include <span>

extern "C" {
#include <libavutil/log.h>
}

#include "music/song_reader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    av_log_set_level(AV_LOG_QUIET);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<double> bpm = sorvida::SongReader::tempoOf(std::span(data, size));
    if (bpm && !(*bpm >= 70.6 && *bpm <= 181.8)) {
        __builtin_trap();
    }
    return 0;
}
