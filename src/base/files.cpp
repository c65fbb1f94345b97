// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/files.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

#include "base/mapped_file.h"

namespace sorvida {

// Fills all `count` bytes or throws. getrandom may return fewer bytes than asked for, so the loop
// moves `p` on and asks for the rest. A count of 0 makes no call.
void secureRandomBytes(void* out, std::size_t count) {
    auto* p = static_cast<unsigned char*>(out);
    while (count > 0) {
        ssize_t n = getrandom(p, count, 0);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // The kernel's generator cannot fail on a supported system.
            throw std::runtime_error("getrandom failed");
        }
        p += n;
        count -= static_cast<std::size_t>(n);
    }
}

std::string makeUUID() {
    unsigned char b[16];
    secureRandomBytes(b, sizeof b);
    // Keeps the low four bits and sets the high four to 4: 0xAB becomes 0x4B.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    // Replaces only the top two bits with 10, so 0xFF becomes 0xBF and the first digit of the
    // fourth group is 8, 9, A or B.
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    // 32 hex digits, 4 hyphens and the terminating zero.
    char text[37];
    std::snprintf(text, sizeof text,
                  "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return text;
}

Result<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path,
                                           std::uint64_t maxBytes) {
    Result<RegularFile> file = RegularFile::open(path);
    if (!file) {
        return std::move(file).error();
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory. A file of
    // exactly `maxBytes` is accepted.
    if (file->size() > maxBytes) {
        return failure(Error::Kind::badInput, Error::Reason::tooLarge, path, Error::Action::open);
    }
    // The size taken at opening fixes the buffer, so bytes appended later are not read and the
    // limit still holds. An empty file skips the loop and gives an empty vector.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file->size()));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file->descriptor(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return systemError(errno, path, Error::Action::read);
        }
        if (n == 0) {
            break;  // cut short since it was opened: what is there
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

Result<std::uint64_t> readableFileSize(const std::filesystem::path& path) {
    Result<RegularFile> file = RegularFile::open(path);
    if (!file) {
        return std::move(file).error();
    }
    return file->size();
}

// Copies into a file that must not exist yet. On success `reader`, if given, receives a read-only
// descriptor of the copy, or -1 if that could not be opened; the caller then owns it and must
// close it.
Result<void> copyPrivately(const std::filesystem::path& from, const std::filesystem::path& to,
                           int* reader) {
    // Set before anything can fail, so every error return leaves -1 here.
    if (reader != nullptr) *reader = -1;
    Result<RegularFile> in = RegularFile::open(from);
    if (!in) {
        return std::move(in).error();
    }
    // O_EXCL refuses an existing file or symbolic link, so the unlinks below only follow a
    // creation made here. Mode 0600 limits access to the owner from the start.
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        return systemError(errno);
    }
    // `code` is passed by value because close and unlink may overwrite errno.
    auto failed = [&](int code) -> Result<void> {
        close(out);
        unlink(to.c_str());
        return systemError(code);
    };
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(in->descriptor(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failed(errno);
        }
        if (got == 0) {
            break;
        }
        // write may accept only part of the buffer: if 40000 of 65536 bytes go out, the next call
        // sends the remaining 25536 from offset 40000.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(out, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return failed(errno);
            }
            done += put;
        }
    }
    // Going through /proc reaches the file behind `out` even if the name `to` now points
    // elsewhere, so it must happen before `out` is closed. The new descriptor has its own offset,
    // starting at 0.
    const int opened = reader != nullptr ? open(("/proc/self/fd/" + std::to_string(out)).c_str(),
                                                O_RDONLY | O_CLOEXEC)
                                         : -1;
    // close can report a write error that was delayed until now, so a failure here also discards
    // the copy.
    if (close(out) != 0) {
        const int why = errno;
        if (opened >= 0) close(opened);
        unlink(to.c_str());
        return systemError(why);
    }
    if (reader != nullptr) *reader = opened;
    return {};
}

}  // namespace sorvida
