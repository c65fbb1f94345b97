// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading what a user names as a song, a video or a photo: only regular files,
// opened without ever waiting (a FIFO or a device would block or never end),
// and photos mapped rather than copied into memory, up to a size cap.
//
//     auto file = RegularFile::open(path);           // Result<RegularFile>
//     auto photo = MappedFile::open(path, kMaxFileBytes);
//     if (photo) use(photo->bytes());                // unmapped with `photo`
//
// Errors are about opening the path (Error::Action::open, the system's code
// when there is one) and read "cannot open NAME: why", NAME being its file name.
//
// A mapped file that another program cuts short while it is mapped faults
// (SIGBUS) where the lost part is read; the photos the renderer maps are the
// copies a project keeps in its own folder, which nothing else writes.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "base/result.h"

namespace sorvida {

// A regular file open for reading, close-on-exec; closed with the object.
class RegularFile {
  public:
    // Refuses directories, FIFOs, sockets and devices at once, without
    // waiting for a writer or touching the device.
    static Result<RegularFile> open(const std::filesystem::path& file);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    int descriptor() const { return fd_; }
    // The size when it was opened.
    std::uint64_t size() const { return size_; }
    // The path's file name, for messages.
    const std::string& name() const { return name_; }

  private:
    RegularFile(int fd, std::uint64_t size, std::string name);
    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::string name_;
};

// A regular file's bytes, mapped read-only; unmapped with the object.
class MappedFile {
  public:
    // An error for what RegularFile::open refuses and for a file larger than
    // maxBytes (nothing is mapped then). An empty file maps to no bytes.
    static Result<MappedFile> open(const std::filesystem::path& file, std::uint64_t maxBytes);

    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

  private:
    MappedFile(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace sorvida
