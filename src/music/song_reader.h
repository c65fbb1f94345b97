#pragma once
// The tempo of a user's song or video: 40 seconds of its first audio track,
// from 10 s to 50 s, decoded to mono float at 22050 Hz and estimated.

#include <filesystem>
#include <optional>

namespace sorvida::SongReader {

// Blocking; call it from a background thread. Every failure gives nothing.
std::optional<double> tempoOf(const std::filesystem::path& url);

}  // namespace sorvida::SongReader
