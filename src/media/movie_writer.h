// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An MP4 file being written: one H.264 picture stream and, optionally, one
// AAC sound stream, muxed with interleaving by time and moved to the front of
// the file (`+faststart`) when it is finished.
//
// Ownership: the writer owns its muxer, encoders and file. Frames passed in
// are borrowed for the call only (the encoders copy what they keep).
// Threading: one thread at a time; the H.264 encoder runs its own threads.
// Every failing call leaves the writer unusable; the caller drops it, which
// closes the file (what was written stays: removing it is the caller's call).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "base/result.h"
#include "media/ffmpeg.h"

namespace sorvida::media {

struct AudioSettings {
    int sampleRate = 44100;  // stereo, always
    std::int64_t bitRate = 160'000;
};

// How the H.264 encoder is tuned beyond size, rate and bit rate: what a make
// uses, in one place so that benchmarks can hand the same settings to
// another program's x264, or run x264 at its own defaults beside it.
struct H264Tuning {
    const char* preset;
    int threads;             // x264's frame threads; 0: x264's own choice
    const char* x264Params;  // x264's own option string ("": none)
    double maxRateFactor;    // peak rate ÷ average rate
    double bufferFactor;     // rate-control buffer ÷ average rate
};
// The make's.
H264Tuning h264Tuning();

struct VideoSettings {
    int width = 1080;
    int height = 1920;
    int fps = 30;
    std::int64_t bitRate = 10'000'000;
    H264Tuning tuning = h264Tuning();
};

// Failures carry FFmpeg's code when there is one (0 otherwise) and its kind;
// the H.264 encoder's failures, which it reports as an external library's,
// are of the kind noMemory: with the settings fixed by us, what it cannot do
// is allocate. A failure to make the file itself is Error::Action::writeInto
// the folder of the path it was given; the rest say where the writer stopped
// ("could not encode: …") and name no file.
class MovieWriter {
  public:
    // Creates the file at `path` (as an MP4 whatever its extension) and
    // opens the encoders; nothing is written yet.
    static Result<std::unique_ptr<MovieWriter>> create(const std::filesystem::path& path,
                                                       const VideoSettings& video,
                                                       const std::optional<AudioSettings>& audio);

    ~MovieWriter();
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    // Writes the file header. Call once, before any frame.
    Result<void> start();

    // A yuv420p frame of the video size; its pts is the frame number.
    Result<void> writeVideo(const AVFrame& frame);

    // Planar float stereo samples (left, right), in order from time zero.
    Result<void> writeAudio(std::span<const float> left, std::span<const float> right);

    // Sound written so far, in seconds.
    double audioSeconds() const;

    // Drains both encoders to the end, writes the trailer and closes the file.
    Result<void> finish();

    // A writable, reference-counted frame of the video's size and format.
    FramePtr makeVideoFrame() const;

  private:
    MovieWriter() = default;
    Result<void> encodeAudioFrames(bool flush);
    Result<void> drain(AVCodecContext* codec, AVStream* stream);

    OutputFormatPtr format_;
    CodecContextPtr video_;
    CodecContextPtr audio_;
    AVStream* videoStream_ = nullptr;  // owned by format_
    AVStream* audioStream_ = nullptr;  // owned by format_
    AudioFifoPtr fifo_;
    FramePtr audioFrame_;
    PacketPtr packet_;
    std::int64_t audioSamplesIn_ = 0;
    std::int64_t audioPts_ = 0;
};

}  // namespace sorvida::media
