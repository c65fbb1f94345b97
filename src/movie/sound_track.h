// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound track of a video: which file the sound comes from, the piece cut
// from it, and that piece as faded 44.1 kHz stereo samples.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/resource_bundle.h"
#include "base/result.h"
#include "music/track.h"

namespace sorvida {

// The file to take sound from: a library song from the main bundle, the
// user's own file, or nothing for no music or a library song whose file is
// missing.
std::optional<std::filesystem::path> audioSource(const MusicChoice& music);

// The piece of a song that becomes the sound track, in seconds.
struct SoundCut {
    double start = 0;   // into the song
    double length = 0;  // of the sound track
    double fade = 0;    // the last `fade` seconds ramp linearly from 1 to 0

    bool operator==(const SoundCut&) const = default;
};

// songSeconds A, the wanted start and the video's length: the start clamped to
// 0 … A − 1, the length min(A − start, video), the fade min(length ÷ 3, 2).
SoundCut cutSound(double songSeconds, double musicStart, double videoSeconds);

// The volume at `t` seconds into the sound track: 1, then the linear ramp.
double fadeGain(const SoundCut& cut, double t);

// The cut sound of one file, read in order as planar float stereo at 44.1 kHz
// with the fade applied. Owns its decoder; one thread at a time.
class SoundTrack {
  public:
    static constexpr int kSampleRate = 44100;

    // Opens the first audio track of `file` and cuts it for a video of
    // `videoSeconds`, starting at `musicStart` seconds into the song. A file
    // without sound is an error of the kind noSound; one that cannot be read
    // is Error::Action::readSound ("The sound of “NAME” could not be read:
    // why."), NAME being `shownName` (the file's own name when empty) and
    // why the reason the file itself gave, when it gave one.
    static Result<std::unique_ptr<SoundTrack>> open(const std::filesystem::path& file,
                                                    double musicStart, double videoSeconds,
                                                    const std::string& shownName = {});

    ~SoundTrack();
    SoundTrack(const SoundTrack&) = delete;
    SoundTrack& operator=(const SoundTrack&) = delete;

    const SoundCut& cut() const { return cut_; }
    // Samples the whole track has: round(length × 44100).
    std::int64_t totalSamples() const { return total_; }

    // Fills up to `left.size()` samples of each channel; gives how many were
    // written, 0 at the end of the cut. A song that ends early (or a decoding
    // failure midway) ends the track there: the rest of the video is silent.
    std::size_t read(std::span<float> left, std::span<float> right);

  private:
    struct Decoder;
    SoundTrack() = default;

    std::unique_ptr<Decoder> decoder_;
    SoundCut cut_;
    std::int64_t total_ = 0;
    std::int64_t done_ = 0;
};

}  // namespace sorvida
