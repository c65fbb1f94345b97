// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of a movie file: its first video stream decoded in order
// (libavcodec, with frame threads) and each frame converted (libswscale) to
// opaque RGBA at a size that keeps the picture's shape, with the moment it is
// shown at.
//
//     auto decoder = VideoDecoder::open(file);         // Result<VideoDecoder>
//     if (decoder) {
//         decoder->fitWithin(540, 540);
//         VideoFrame frame;
//         for (auto more = decoder->next(frame); more && *more; more = decoder->next(frame))
//             show(frame.picture, frame.time);
//     }
//
// Time: seconds from the movie's start, the container's (so that a picture
// keeps its place against the movie's sound as AudioDecoder gives it); frames
// come in presentation order, whatever order the codec stores them in. A frame
// without a timestamp follows the one before it by a frame.
//
// Opening: as AudioDecoder's (see media_input.h): only a regular file, only
// containers that hold their own pictures, nothing else opened. A file
// without a video stream is an error; cover art in a song file is no video.
//
// Errors: a packet the decoder rejects as invalid is skipped, as players do;
// any other failure while reading or decoding is the error of next(), and
// the frames delivered before it stand.
//
// Threading: one object is used by one thread at a time; different objects
// are independent. The codec's frame threads are its own.

#include <filesystem>
#include <memory>

#include "base/bitmap.h"
#include "base/result.h"

namespace sorvida::media {

struct VideoFrame {
    double time = 0;  // seconds from the movie's start, when the frame is shown
    Bitmap picture;   // opaque RGBA (alpha 255) at the decoder's output size
};

class VideoDecoder {
  public:
    // Opens a local file; see "Opening" above. An error about the file
    // itself names it by its file name.
    static Result<VideoDecoder> open(const std::filesystem::path& file);

    VideoDecoder(VideoDecoder&&) noexcept;
    VideoDecoder& operator=(VideoDecoder&&) noexcept;
    ~VideoDecoder();

    // The pictures' size as shown (a stored width stretched by the pixels'
    // shape, when they are not square).
    int width() const;
    int height() const;
    // The video stream's length in seconds (the container's when the stream
    // does not say), 0 when the file does not say.
    double duration() const;
    // Frames per second on average, 0 when the file does not say.
    double frameRate() const;

    // Frames come at the largest size that keeps the pictures' shape and fits
    // `maxWidth` × `maxHeight` (at least 1 × 1), never larger than shown.
    // Until called, at the size shown. Takes effect from the next frame.
    void fitWithin(int maxWidth, int maxHeight);
    int outputWidth() const;
    int outputHeight() const;

    // The next frame into `out`, reusing its picture's memory: true when
    // there was one, false at the end of the stream.
    Result<bool> next(VideoFrame& out);

    // Goes to `seconds` (clamped to 0 and above): the next frame is the one
    // shown at that moment (the last whose time is not after it; the first
    // frame when it is before all of them), then those after it. Decoding
    // restarts at a key frame at or before it, and the frames in between are
    // decoded but neither converted nor given. An error when the file cannot
    // be read there; the decoder then stays where it was.
    Result<void> seek(double seconds);

  private:
    struct State;
    explicit VideoDecoder(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

}  // namespace sorvida::media
