// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/media_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "media/ffmpeg.h"

extern "C" {
#include <libavutil/avstring.h>
}

namespace sorvida::media {

namespace {

constexpr int kMemoryBufferSize = 16 * 1024;
constexpr int kFileBufferSize = 32 * 1024;

// Only these demuxers read a file: containers that hold their sound and
// pictures themselves. Playlists, concatenation scripts, image sequences and
// the like name other files or devices and are refused, however the file is
// named.
constexpr const char* kFormats =
    "mov,mp4,m4a,3gp,mp3,aac,loas,ac3,eac3,wav,w64,aiff,caf,flac,ogg,matroska,webm,asf,avi,"
    "flv,mpegts,mpeg,wv,ape,tta,amr,au";

// A whole file in memory, read through a custom AVIOContext.
struct MemoryInput {
    const std::uint8_t* data = nullptr;
    std::int64_t size = 0;
    std::int64_t pos = 0;

    static int read(void* opaque, std::uint8_t* buf, int bufSize) {
        auto* m = static_cast<MemoryInput*>(opaque);
        const std::int64_t n = std::min<std::int64_t>(bufSize, m->size - m->pos);
        if (n <= 0) {
            return AVERROR_EOF;
        }
        std::memcpy(buf, m->data + m->pos, static_cast<std::size_t>(n));
        m->pos += n;
        return static_cast<int>(n);
    }

    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        auto* m = static_cast<MemoryInput*>(opaque);
        std::int64_t base = 0;
        switch (whence & ~AVSEEK_FORCE) {
            case AVSEEK_SIZE: return m->size;
            case SEEK_SET: base = 0; break;
            case SEEK_CUR: base = m->pos; break;
            case SEEK_END: base = m->size; break;
            default: return AVERROR(EINVAL);
        }
        if (offset < -base || offset > m->size - base) {
            return AVERROR(EINVAL);
        }
        m->pos = base + offset;
        return m->pos;
    }
};

// An open regular file, read through a custom AVIOContext: FFmpeg is given
// the descriptor's bytes, never a name it could open itself.
struct FileInput {
    RegularFile file;
    std::int64_t pos = 0;

    static int read(void* opaque, std::uint8_t* buf, int bufSize) {
        auto* f = static_cast<FileInput*>(opaque);
        for (;;) {
            const ssize_t n =
                ::pread(f->file.descriptor(), buf, static_cast<std::size_t>(bufSize), f->pos);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                return AVERROR(errno);
            }
            if (n == 0) {
                return AVERROR_EOF;
            }
            f->pos += n;
            return static_cast<int>(n);
        }
    }

    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        auto* f = static_cast<FileInput*>(opaque);
        std::int64_t base = 0;
        switch (whence & ~AVSEEK_FORCE) {
            case AVSEEK_SIZE: {
                struct stat st {};
                return ::fstat(f->file.descriptor(), &st) == 0
                           ? static_cast<std::int64_t>(st.st_size)
                           : AVERROR(errno);
            }
            case SEEK_SET: base = 0; break;
            case SEEK_CUR: base = f->pos; break;
            case SEEK_END: {
                struct stat st {};
                if (::fstat(f->file.descriptor(), &st) != 0) {
                    return AVERROR(errno);
                }
                base = st.st_size;
                break;
            }
            default: return AVERROR(EINVAL);
        }
        std::int64_t to = 0;
        if (__builtin_add_overflow(base, offset, &to) || to < 0) {
            return AVERROR(EINVAL);
        }
        f->pos = to;
        return f->pos;
    }
};

// Every nested open a demuxer attempts (a playlist's entries, a movie's
// references to other files) is refused.
int refuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

// A custom AVIOContext and the buffer it owns (which FFmpeg may have replaced).
struct CustomIoDeleter {
    void operator()(AVIOContext* p) const {
        if (p != nullptr) {
            av_freep(&p->buffer);
            avio_context_free(&p);
        }
    }
};
using CustomIoPtr = std::unique_ptr<AVIOContext, CustomIoDeleter>;

// Memory ran out while opening: the decoder's own words, without the file,
// which is not at fault.
Error noMemory() {
    Error e = failure(Error::Kind::noMemory, Error::Reason::outOfMemory);
    e.code = AVERROR(ENOMEM);
    return e;
}

}  // namespace

struct MediaInput::State {
    // Destroyed bottom-up: the format context before the I/O it reads from.
    std::unique_ptr<MemoryInput> memory;
    std::unique_ptr<FileInput> file;
    CustomIoPtr io;
    InputFormatPtr format;

    // Opens the input through `read` and `seek` on `opaque` and finds its
    // streams. `name` is for messages and for recognising the file's kind by
    // its ending, never opened.
    Result<void> open(void* opaque, int (*read)(void*, std::uint8_t*, int),
                      std::int64_t (*seek)(void*, std::int64_t, int), int bufferSize,
                      const std::string& name);
};

MediaInput::MediaInput(std::unique_ptr<State> state) : s_(std::move(state)) {}
MediaInput::MediaInput(MediaInput&&) noexcept = default;
MediaInput& MediaInput::operator=(MediaInput&&) noexcept = default;
MediaInput::~MediaInput() = default;

AVFormatContext* MediaInput::format() const { return s_ ? s_->format.get() : nullptr; }

std::int64_t MediaInput::origin(int stream) const {
    const AVFormatContext* f = s_->format.get();
    const AVStream* st = f->streams[stream];
    if (f->start_time != AV_NOPTS_VALUE) {
        return av_rescale_q(f->start_time, AV_TIME_BASE_Q, st->time_base);
    }
    return st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
}

double MediaInput::duration(int stream) const {
    const AVFormatContext* f = s_->format.get();
    const AVStream* st = f->streams[stream];
    double seconds = 0;
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0) {
        seconds = static_cast<double>(st->duration) * av_q2d(st->time_base);
    } else if (f->duration != AV_NOPTS_VALUE && f->duration > 0) {
        seconds = static_cast<double>(f->duration) / AV_TIME_BASE;
    }
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

Result<MediaInput> MediaInput::open(const std::filesystem::path& file) {
    Result<RegularFile> opened = RegularFile::open(file);
    if (!opened) {
        return std::move(opened).error();
    }
    return open(std::move(*opened));
}

Result<MediaInput> MediaInput::open(RegularFile file) {
    auto state = std::make_unique<State>();
    const std::string name = file.name();
    state->file = std::make_unique<FileInput>(FileInput{std::move(file), 0});
    Result<void> opened =
        state->open(state->file.get(), &FileInput::read, &FileInput::seek, kFileBufferSize, name);
    if (!opened) {
        return std::move(opened).error();
    }
    return MediaInput(std::move(state));
}

Result<MediaInput> MediaInput::open(std::span<const std::uint8_t> bytes, const std::string& name) {
    auto state = std::make_unique<State>();
    state->memory = std::make_unique<MemoryInput>(
        MemoryInput{bytes.data(), static_cast<std::int64_t>(bytes.size()), 0});
    Result<void> opened = state->open(state->memory.get(), &MemoryInput::read, &MemoryInput::seek,
                                      kMemoryBufferSize, name);
    if (!opened) {
        return std::move(opened).error();
    }
    return MediaInput(std::move(state));
}

Result<void> MediaInput::State::open(void* opaque, int (*read)(void*, std::uint8_t*, int),
                                     std::int64_t (*seek)(void*, std::int64_t, int), int bufferSize,
                                     const std::string& name) {
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(static_cast<std::size_t>(bufferSize)));
    if (buffer == nullptr) {
        return noMemory();
    }
    AVIOContext* avio = avio_alloc_context(buffer, bufferSize, 0, opaque, read, nullptr, seek);
    if (avio == nullptr) {
        av_free(buffer);
        return noMemory();
    }
    io.reset(avio);
    AVFormatContext* raw = avformat_alloc_context();
    if (raw == nullptr) {
        return noMemory();
    }
    raw->pb = avio;
    raw->flags |= AVFMT_FLAG_CUSTOM_IO;
    raw->io_open = &refuseNestedOpen;

    // The file's kind is found first, so that one of a refused kind (a
    // playlist, say) is named as such rather than as bad data.
    const AVInputFormat* kind = nullptr;
    if (av_probe_input_buffer2(avio, &kind, name.c_str(), nullptr, 0, 0) >= 0 && kind != nullptr &&
        av_match_list(kind->name, kFormats, ',') <= 0) {
        avformat_free_context(raw);
        return failure(Error::Kind::badInput, Error::Reason::notSingleMedia, name,
                       Error::Action::open,
                       {kind->long_name != nullptr ? kind->long_name : kind->name});
    }
    if (const std::int64_t back = avio_seek(avio, 0, SEEK_SET); back < 0) {
        avformat_free_context(raw);
        return avError(static_cast<int>(back), name, Error::Action::open);
    }

    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kFormats, 0);
    // No protocol at all: the input is ours, and nothing else is opened.
    av_dict_set(&options, "protocol_whitelist", "none", 0);
    const int r = avformat_open_input(&raw, name.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (r < 0) {
        return avError(r, name, Error::Action::open);
    }
    format.reset(raw);
    const int info = avformat_find_stream_info(raw, nullptr);
    if (info < 0) {
        return avError(info, name, Error::Action::read);
    }
    return {};
}

}  // namespace sorvida::media
