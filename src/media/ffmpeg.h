// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Owner types for FFmpeg objects: every handle is released by exactly one
// owner on every path. Pass raw pointers down only to borrow.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <filesystem>
#include <memory>
#include <string>

#include "base/result.h"

namespace sorvida::media {

struct CodecContextDeleter {
    void operator()(AVCodecContext* p) const { avcodec_free_context(&p); }
};
struct FrameDeleter {
    void operator()(AVFrame* p) const { av_frame_free(&p); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwrDeleter {
    void operator()(SwrContext* p) const { swr_free(&p); }
};
struct SwsDeleter {
    void operator()(SwsContext* p) const { sws_freeContext(p); }
};
struct AudioFifoDeleter {
    void operator()(AVAudioFifo* p) const { av_audio_fifo_free(p); }
};
// An input opened with avformat_open_input.
struct InputFormatDeleter {
    void operator()(AVFormatContext* p) const { avformat_close_input(&p); }
};
// An output made with avformat_alloc_output_context2; closes its file if open.
struct OutputFormatDeleter {
    void operator()(AVFormatContext* p) const {
        if (p == nullptr) {
            return;
        }
        if (p->pb != nullptr && (p->oformat->flags & AVFMT_NOFILE) == 0) {
            avio_closep(&p->pb);
        }
        avformat_free_context(p);
    }
};

using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using SwrPtr = std::unique_ptr<SwrContext, SwrDeleter>;
using SwsPtr = std::unique_ptr<SwsContext, SwsDeleter>;
using AudioFifoPtr = std::unique_ptr<AVAudioFifo, AudioFifoDeleter>;
using InputFormatPtr = std::unique_ptr<AVFormatContext, InputFormatDeleter>;
using OutputFormatPtr = std::unique_ptr<AVFormatContext, OutputFormatDeleter>;

inline FramePtr makeFrame() { return FramePtr(av_frame_alloc()); }
inline PacketPtr makePacket() { return PacketPtr(av_packet_alloc()); }

// FFmpeg's text for an error code.
inline std::string errorText(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}

// The kind of an FFmpeg error code: a system error's own for AVERROR(errno),
// bad input for data FFmpeg cannot make sense of.
inline Error::Kind kindOf(int code) {
    if (code == AVERROR_INVALIDDATA || code == AVERROR_DEMUXER_NOT_FOUND ||
        code == AVERROR_DECODER_NOT_FOUND || code == AVERROR_STREAM_NOT_FOUND) {
        return Error::Kind::badInput;
    }
    // AVERROR(e) is -e for the system's numbers; FFmpeg's own codes are far beyond.
    return code < 0 && code > -4096 ? kindOfErrno(-code) : Error::Kind::other;
}

// An FFmpeg failure `code`, doing `action` to `path`.
inline Error avError(int code, std::filesystem::path path = {},
                     Error::Action action = Error::Action::none) {
    Error e = failure(kindOf(code), Error::Reason::none, std::move(path), action);
    e.code = code;
    return e;
}

}  // namespace sorvida::media
