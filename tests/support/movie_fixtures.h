// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Movies made and taken apart by the tests: sound files and videos generated
// with the ffmpeg command, a cheap picture source for the encoder, and a
// probe that reads back what a made MP4 holds with libavformat.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "movie/encoder.h"
#include "timeline/render_job.h"

namespace sorvida::test {

// Runs the ffmpeg command with `args` (quiet, overwriting); throws
// std::runtime_error when it fails.
void runFfmpeg(const std::string& args);

// A stereo song of `seconds` whose pitch steps up each second: second k
// (from 0) is a sine at 220 × (k + 1) Hz, amplitude 0.5. The container
// follows the extension (.m4a, .wav, .mp3).
void makeSteppedSong(const std::filesystem::path& file, double seconds);

// A small MP4 movie (160 × 120 pictures) of `seconds`, with a 440 Hz sound
// track or with none.
void makeMovie(const std::filesystem::path& file, double seconds, bool withSound);

// A JPEG photo of `width` × `height` pixels as stored: a colourful test card.
// With an EXIF `orientation` (1 to 8) a viewer turns it upright; 6 means
// "rotate 90° clockwise", so it shows `height` × `width`.
void makePhoto(const std::filesystem::path& file, int width, int height, int orientation = 1);

// A render job of one photo-less segment lasting `duration` seconds.
RenderJob tinyJob(double duration, MusicChoice music = MusicChoice::none(120),
                  double musicStart = 0, Shape shape = Shape::square);

// Frames of one flat grey whose brightness steps with the frame number, so a
// decoded frame tells which n it came from: luma = 16 + (n × 7) mod 220.
class SteppedGreyFrames : public FrameSource {
  public:
    void frameYuv(int n, const YuvPlanes& out) override;
    static int lumaOf(int n) { return 16 + (n * 7) % 220; }
    int framesDrawn = 0;
};

struct VideoInfo {
    std::string codec;
    int profile = 0;
    int width = 0;
    int height = 0;
    double fps = 0;                 // the stream's average frame rate
    std::vector<double> pts;        // every picture's presentation time, seconds, sorted
    std::vector<double> keyframes;  // presentation times of keyframes
    int primaries = 0, transfer = 0, matrix = 0, range = 0;
};

struct AudioInfo {
    std::string codec;
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> mono;  // the decoded sound, channels averaged, at sampleRate
    double seconds() const { return sampleRate ? double(mono.size()) / sampleRate : 0.0; }
    // Root-mean-square level of [from, to) seconds.
    double rms(double from, double to) const;
    // Dominant frequency of [from, to) seconds by zero crossings.
    double pitch(double from, double to) const;
};

struct MovieInfo {
    std::optional<VideoInfo> video;
    std::optional<AudioInfo> audio;
    bool indexFirst = false;  // the "moov" box comes before "mdat" (+faststart)
};

// Reads a made movie back; throws std::runtime_error when it cannot be opened.
MovieInfo probeMovie(const std::filesystem::path& file);

// The luma of the centre pixel of each decoded picture, in presentation order.
std::vector<int> centreLumas(const std::filesystem::path& file);

}  // namespace sorvida::test
