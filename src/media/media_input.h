// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A media file opened for FFmpeg to read without letting it open anything
// else: the decoders' one way in.
//
//     auto input = MediaInput::open(std::move(regularFile));  // Result<MediaInput>
//     if (input) use(input->format());                        // streams found
//
// Only containers that hold their own sound and pictures are read (never a
// playlist, a concatenation script or an image sequence, however the file is
// named), FFmpeg is given the bytes, never a name it could open, and every
// nested open a demuxer attempts is refused. A FIFO or a device never gets
// here: RegularFile refuses it at once.
//
// Errors name the file by its file name: Error::Action::open when it is not
// media or of a refused kind, Error::Action::read when its streams cannot be
// read.
//
// Threading: one object is used by one thread at a time.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "base/mapped_file.h"
#include "base/result.h"

struct AVFormatContext;

namespace sorvida::media {

class MediaInput {
  public:
    // Opens a local file (RegularFile::open's errors for what is no regular file).
    static Result<MediaInput> open(const std::filesystem::path& file);
    // The same for a file already open, which the input keeps.
    static Result<MediaInput> open(RegularFile file);
    // The same for a whole file held in memory; `bytes` are borrowed and must
    // outlive the input. `name` stands for the bytes in errors, and its
    // ending helps tell their kind, as a file name's does.
    static Result<MediaInput> open(std::span<const std::uint8_t> bytes, const std::string& name);

    MediaInput(MediaInput&&) noexcept;
    MediaInput& operator=(MediaInput&&) noexcept;
    ~MediaInput();

    // The opened container with its streams found; owned by the input.
    AVFormatContext* format() const;
    // The movie's 0 (the container's start, so that sound and pictures keep
    // their places against each other) in units of `stream`'s time base.
    std::int64_t origin(int stream) const;
    // The length of `stream` in seconds, else the container's when it says;
    // 0 when neither does.
    double duration(int stream) const;

  private:
    struct State;
    explicit MediaInput(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

}  // namespace sorvida::media
