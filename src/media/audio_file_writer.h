// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes interleaved float audio to a compressed file: AAC in an MP4/M4A
// container (the container follows the file extension; .m4a and .mp4 both work).
//
// Usage: open(), write() any number of times with any number of frames, then
// finish(). A writer that is destroyed without finish() closes its file but
// leaves it incomplete (no trailer); callers should delete such a file.
// One writer is used by one thread at a time; separate writers are independent.

#include "base/result.h"
#include "media/ffmpeg.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace sorvida::media {

class AudioFileWriter {
  public:
    struct Options {
        int sampleRate = 44100;    // Hz; must be one the encoder supports
        int channels = 2;          // 1 or 2
        int64_t bitRate = 192000;  // bits per second
    };

    static Result<std::unique_ptr<AudioFileWriter>> open(const std::filesystem::path& path,
                                                         const Options& options);

    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;
    ~AudioFileWriter();

    // Appends frames of interleaved samples (size must be a multiple of the channel
    // count), nominally in -1..1. Buffers internally; the encoder gets whole frames.
    Result<void> write(std::span<const float> interleaved);

    // Encodes what is buffered, drains the encoder and writes the trailer.
    Result<void> finish();

    // Frames written so far (per channel).
    int64_t framesWritten() const { return framesIn_; }

  private:
    AudioFileWriter() = default;
    Result<void> encodeFromFifo(bool flushAll);
    Result<void> sendFrame(AVFrame* frame);

    std::filesystem::path path_;
    OutputFormatPtr format_;
    CodecContextPtr codec_;
    AudioFifoPtr fifo_;
    FramePtr frame_;
    PacketPtr packet_;
    AVStream* stream_ = nullptr;  // owned by format_
    int channels_ = 0;
    int frameSize_ = 0;
    int64_t framesIn_ = 0;
    int64_t nextPts_ = 0;
    bool finished_ = false;
};

}  // namespace sorvida::media
