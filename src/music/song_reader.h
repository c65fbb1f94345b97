// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tempo of a user's song or video: 40 seconds of its first audio track,
// from 10 s to 50 s, decoded to mono float at 22050 Hz and estimated.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "base/result.h"
#include "music/tempo.h"

namespace sorvida::SongReader {

// Blocking; call it from a background thread. Every failure gives nothing:
// no such file, not media, no audio, 8 s or less of sound after the 10 s mark.
// A decoding failure halfway keeps what was decoded before it. Calls for
// different files may run at the same time.
std::optional<double> tempoOf(const std::filesystem::path& path);

// The same, telling apart a file that cannot be opened at all (missing, not
// allowed, not a regular file: the error) from one that opens but gives no
// tempo (not media, no sound, too short: nothing).
Result<std::optional<double>> readTempo(const std::filesystem::path& file);

// The tempo and the beat grid (on the file's own timeline) in one reading;
// nothing found for every failure, as tempoOf.
Tempo::Analysis analysisOf(const std::filesystem::path& path);

// The same, telling apart a file that cannot be opened at all (the error)
// as readTempo does.
Result<Tempo::Analysis> readSong(const std::filesystem::path& file);

// The same for a whole file held in memory (borrowed for the call).
std::optional<double> tempoOf(std::span<const std::uint8_t> fileBytes);

}  // namespace sorvida::SongReader
