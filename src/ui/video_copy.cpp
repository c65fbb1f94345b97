#include "ui/video_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "base/output_file.h"

namespace sorvida::ui {

namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& p) { return "“" + p.filename().string() + "”"; }

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) {
            close(fd);
        }
    }
};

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
            return Error{std::strerror(errno)};
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(to, buffer.data() + done, static_cast<std::size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return Error{std::strerror(errno)};
            }
            done += w;
        }
    }
}

}  // namespace

Result<void> copyVideo(const fs::path& source, const fs::path& target) {
    // O_NONBLOCK: a FIFO put in the video's place never holds the app up.
    Descriptor in{open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    struct stat st {};
    if (in.fd < 0 || fstat(in.fd, &st) != 0) {
        return Error{"cannot open " + quoted(source) + ": " + std::strerror(errno)};
    }
    if (!S_ISREG(st.st_mode)) {
        return Error{quoted(source) + " is not a regular file"};
    }
    const fs::path inputs[] = {source};
    if (Result<void> fits = checkOutput(target, inputs); !fits) {
        struct stat out {};
        if (stat(target.c_str(), &out) == 0 && out.st_dev == st.st_dev && out.st_ino == st.st_ino) {
            return Error{quoted(target) + " is the video itself"};
        }
        return fits;
    }
    OutputFile output(target);
    if (!output.made()) {
        return Error{"cannot write in " + quoted(target.parent_path()) + ": " +
                     output.made().error().message};
    }
    Descriptor out{open(output.writePath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC)};
    if (out.fd < 0) {
        return Error{std::strerror(errno)};
    }
    if (Result<void> copied = copyBytes(in.fd, out.fd); !copied) {
        return copied;
    }
    // On disk before it takes the name, so a crash leaves the old file or the new.
    if (fsync(out.fd) != 0) {
        return Error{std::strerror(errno)};
    }
    return output.commit();
}

}  // namespace sorvida::ui
