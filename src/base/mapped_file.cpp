// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace sorvida {

namespace {

// Turns a path into an owned descriptor or an owned read-only mapping, refusing anything that is
// not a regular file. MappedFile::open builds on RegularFile::open: that descriptor supplies the
// size for the cap check and the pages for the mapping, and is closed on return. Both classes hand
// over ownership by leaving -1 or null behind, which their destructors skip. Failures leave
// through the two cannotOpen overloads, one taking an errno value, the other a reason decided
// here.
Error cannotOpen(const std::filesystem::path& file, int errnoValue) {
    return systemError(errnoValue, file, Error::Action::open);
}

Error cannotOpen(const std::filesystem::path& file, Error::Reason why) {
    return failure(Error::Kind::badInput, why, file, Error::Action::open);
}

}  // namespace

Result<RegularFile> RegularFile::open(const std::filesystem::path& file) {
    // Looked at before opening, so a device is never opened at all; checked
    // again on what was opened, in case the name changed hands in between.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        return cannotOpen(file, errno);
    }
    // stat follows symbolic links, so a link to a regular file passes.
    if (!S_ISREG(st.st_mode)) {
        return cannotOpen(file, Error::Reason::notRegularFile);
    }
    // Non-blocking: opening a FIFO for reading would wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return cannotOpen(file, errno);
    }
    // Owns fd from here on, so the error returns below close it; each builds its Error from errno
    // before that close can change it.
    RegularFile opened(fd, 0, file.filename().string());
    if (::fstat(fd, &st) != 0) {
        return cannotOpen(file, errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return cannotOpen(file, Error::Reason::notRegularFile);
    }
    // Plain blocking reads from here on (a regular file never waits anyway).
    const int flags = ::fcntl(fd, F_GETFL);
    // On failure flags is -1, and masking that would ask for nearly every flag, so the descriptor
    // is left as it is.
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    // Taken from fstat, so it belongs to the file actually opened, not to what the name meant
    // earlier.
    opened.size_ = static_cast<std::uint64_t>(st.st_size);
    return opened;
}

RegularFile::RegularFile(int fd, std::uint64_t size, std::string name)
    : fd_(fd), size_(size), name_(std::move(name)) {}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), name_(std::move(other.name_)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    // Without this test, self-assignment would close the descriptor and then keep its stale
    // number.
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        name_ = std::move(other.name_);
    }
    return *this;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

Result<MappedFile> MappedFile::open(const std::filesystem::path& file, std::uint64_t maxBytes) {
    Result<RegularFile> opened = RegularFile::open(file);
    if (!opened) {
        return opened.error();
    }
    const std::uint64_t size = opened->size();
    // A file of exactly maxBytes is accepted; one byte more is refused.
    if (size > maxBytes) {
        return cannotOpen(file, Error::Reason::tooLarge);
    }
    // mmap rejects a length of zero, so an empty file becomes a null view that the destructor
    // leaves alone.
    if (size == 0) {
        return MappedFile(nullptr, 0);
    }
    void* p = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE,
                     opened->descriptor(), 0);
    if (p == MAP_FAILED) {
        return cannotOpen(file, errno);
    }
    // The mapping stays valid once the descriptor is closed.
    return MappedFile(static_cast<const std::uint8_t*>(p), static_cast<std::size_t>(size));
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        if (data_ != nullptr) {
            ::munmap(const_cast<std::uint8_t*>(data_), size_);
        }
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

MappedFile::~MappedFile() {
    if (data_ != nullptr) {
        ::munmap(const_cast<std::uint8_t*>(data_), size_);
    }
}

}  // namespace sorvida
