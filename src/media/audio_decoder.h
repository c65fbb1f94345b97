// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first audio stream of any file FFmpeg reads (song files, movies), cut to
// a stretch of time and converted to interleaved 32-bit float samples at the
// rate and channel count the caller asks for.
//
//     auto decoder = AudioDecoder::open(file);          // Result<AudioDecoder>
//     if (decoder && decoder->hasAudio() &&
//         decoder->start(10.0, 50.0, {22050, 1})) {
//         while (true) {
//             std::span<const float> block = decoder->next();
//             if (block.empty()) break;                 // end, or decoder->failed()
//             ...                                       // block.size() / channels frames
//         }
//     }
//
// Time: seconds on the file's own timeline, whose 0 is the container's start
// (so the first audible sample of a song is at 0, and a movie's sound keeps
// its place against the pictures). The stretch [from, to) is cut at output
// samples: output sample i stands for the time i / sampleRate, and exactly the
// samples with from <= i / sampleRate < to are delivered (rounded to the
// nearest sample), fewer only where the stream ends. Decoding starts from a
// seek shortly before `from`, so the decoder's state is warm at `from`; the
// timestamps of the first decoded frame place the whole stream, later gaps in
// the timestamps are not filled.
//
// Conversion: libswresample, with its default mixing matrix (mono from stereo
// is the scaled sum of both channels) and resampling filter; a stream already
// in the requested rate and layout as 32-bit float passes through unchanged.
// Samples that are not numbers or infinite are silence (0), and samples are
// held within ±64 (36 dB above full scale), before and after conversion: a
// damaged or crafted file must not break what is made of its sound.
//
// Errors: a packet the decoder rejects as invalid is skipped, as players do;
// any other failure while reading or decoding ends the stretch early, and
// failed() then says so. The blocks delivered before the failure stand.
//
// Work is bounded: at most `to` plus 5 seconds' worth of input samples are
// decoded for a stretch, however the stream's timestamps are made up.
//
// Threading: one object is used by one thread at a time; different objects
// are independent.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "base/mapped_file.h"
#include "base/result.h"

namespace sorvida::media {

// The layout of the samples next() delivers: interleaved 32-bit float.
struct AudioFormat {
    int sampleRate = 44100;  // samples per second per channel, 1 to 768000
    int channels = 2;        // 1 mixes down to mono, 2 gives stereo; at most 64
};

class AudioDecoder {
  public:
    // Opens a local file. An error when it cannot be read or is not media;
    // a media file without sound opens fine and reports !hasAudio(). Only a
    // regular file is opened (a FIFO or device is refused at once), only
    // containers that hold their own sound are read (never a playlist, a
    // concatenation script or an image sequence), and nothing but the file
    // itself is ever opened. An error about the file itself (it cannot be
    // opened or read: Error::Action::open or read) names it by its file name.
    static Result<AudioDecoder> open(const std::filesystem::path& file);
    // The same for a file already open; the decoder keeps it.
    static Result<AudioDecoder> open(RegularFile file);
    // The same for a whole file held in memory; `bytes` are borrowed and must
    // outlive the decoder. `name` stands for the bytes in errors, and its
    // ending helps tell their kind, as a file name's does.
    static Result<AudioDecoder> open(std::span<const std::uint8_t> bytes,
                                     const std::string& name = "the sound");

    AudioDecoder(AudioDecoder&&) noexcept;
    AudioDecoder& operator=(AudioDecoder&&) noexcept;
    ~AudioDecoder();

    // Whether the file has an audio stream (the first one in file order is used).
    bool hasAudio() const;
    // Length of that stream in seconds, when the file says.
    std::optional<double> duration() const;

    // Prepares the stretch [from, to) seconds (from >= 0) in `format`. Can be
    // called again to read another stretch. An error when there is no audio,
    // no decoder for it, or the format is out of range.
    Result<void> start(double from, double to, AudioFormat format);

    // The next block of the stretch: interleaved frames in the started format,
    // valid until the next call. Empty at the end of the stretch, at the end of
    // the stream, after a failure, and before start().
    std::span<const float> next();

    // Whether the current stretch ended early because reading or decoding failed.
    bool failed() const;

  private:
    struct State;
    explicit AudioDecoder(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

}  // namespace sorvida::media
