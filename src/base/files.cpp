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

namespace sorvida {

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
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    char text[37];
    std::snprintf(text, sizeof text,
                  "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return text;
}

std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0) {
        return std::nullopt;
    }
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        return std::nullopt;
    }
    return bytes;
}

namespace {

// Closes a descriptor on every path out.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) {
            close(fd);
        }
    }
};

Error systemError(int code) { return Error{std::strerror(code)}; }

// Opens `path` for reading without blocking (a FIFO's open waits for a
// writer otherwise) and refuses anything but a regular file.
Result<void> openRegular(const std::filesystem::path& path, Fd& in, struct stat& st) {
    in.fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (in.fd < 0) {
        return systemError(errno);
    }
    if (fstat(in.fd, &st) != 0) {
        return systemError(errno);
    }
    if (!S_ISREG(st.st_mode)) {
        return Error{S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file"};
    }
    return {};
}

}  // namespace

Result<std::uint64_t> readableFileSize(const std::filesystem::path& path) {
    Fd in;
    struct stat st {};
    if (Result<void> opened = openRegular(path, in, st); !opened) {
        return opened.error();
    }
    return static_cast<std::uint64_t>(st.st_size);
}

Result<void> copyPrivately(const std::filesystem::path& from, const std::filesystem::path& to) {
    Fd in;
    struct stat st {};
    if (Result<void> opened = openRegular(from, in, st); !opened) {
        return opened;
    }
    Fd out;
    out.fd = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out.fd < 0) {
        return systemError(errno);
    }
    auto failed = [&](int code) -> Result<void> {
        unlink(to.c_str());
        return systemError(code);
    };
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(in.fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failed(errno);
        }
        if (got == 0) {
            break;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(out.fd, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return failed(errno);
            }
            done += put;
        }
    }
    if (close(out.fd) != 0) {
        out.fd = -1;
        return failed(errno);
    }
    out.fd = -1;
    return {};
}

}  // namespace sorvida
