// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/video_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "base/mapped_file.h"
#include "base/output_file.h"

namespace sorvida::ui {

namespace fs = std::filesystem;

namespace {

Result<void> copyBytes(int from, int to) {
    std::array<char, 1 << 16> buffer{};
    for (;;) {
        const ssize_t n = read(from, buffer.data(), buffer.size());
        if (n == 0) {
            return {};
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return systemError(errno);
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(to, buffer.data() + done, static_cast<std::size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return systemError(errno);
            }
            done += w;
        }
    }
}

}  // namespace

Result<void> copyVideo(const fs::path& source, const fs::path& target) {
    // Never waits on a FIFO put in the video's place.
    Result<RegularFile> in = RegularFile::open(source);
    if (!in) {
        return in.error();
    }
    // The video itself, by any name: said in the words of this dialog.
    struct stat video {};
    struct stat there {};
    if (fstat(in->descriptor(), &video) == 0 && stat(target.c_str(), &there) == 0 &&
        video.st_dev == there.st_dev && video.st_ino == there.st_ino) {
        return failure(Error::Kind::usage, Error::Reason::outputIsTheVideo, target,
                       Error::Action::output);
    }
    if (Result<void> fits = checkOutput(target, {}); !fits) {
        return fits;
    }
    OutputFile output(target);
    if (!output.made()) {
        Error why = output.made().error();
        why.path = target.parent_path();
        why.action = Error::Action::writeInto;
        return why;
    }
    const int out = open(output.writePath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (out < 0) {
        return systemError(errno, target, Error::Action::write);
    }
    Result<void> copied = copyBytes(in->descriptor(), out);
    // On disk before it takes the name, so a crash leaves the old file or the new.
    if (copied && fsync(out) != 0) {
        copied = systemError(errno, target, Error::Action::write);
    }
    close(out);
    if (!copied) {
        return copied;
    }
    return output.commit();
}

}  // namespace sorvida::ui
