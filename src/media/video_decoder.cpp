// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/video_decoder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <string>
#include <thread>

#include "media/ffmpeg.h"
#include "media/media_input.h"

namespace sorvida::media {

namespace {

// Frame threads at most: each holds frames of its own, and a player's
// pictures need no more to keep up.
constexpr int kMaxThreads = 4;
// Pictures larger than this either way are refused: no real movie comes
// near it, and a crafted size would make the converter ask for gigabytes.
constexpr int kMaxSide = 16384;
// What swscale may write beyond a row of its destination (a vector of its
// widest kind).
constexpr std::size_t kSwsSlack = 64;
// Packets rejected in a row before the stream counts as broken.
constexpr int kMaxRejectedInARow = 1000;
// A frame's time within this of a wanted moment counts as that moment, so a
// seek to n ÷ fps lands on frame n despite rounding.
constexpr double kSlack = 1e-6;
// A seek whose key frame is after the wanted moment (an index that counts
// decoding times) tries again this much earlier, then twice as much, and so on.
constexpr double kFirstStepBack = 1.0;

Error noMemory() {
    Error e = failure(Error::Kind::noMemory, Error::Reason::outOfMemory);
    e.code = AVERROR(ENOMEM);
    return e;
}

}  // namespace

struct VideoDecoder::State {
    MediaInput input;
    AVFormatContext* format = nullptr;  // the input's
    std::string name;                   // the file's, for messages
    int stream = -1;
    AVRational timeBase{1, 1};
    std::int64_t origin = 0;  // the movie's 0, in timeBase units
    int shownWidth = 0;
    int shownHeight = 0;
    int outWidth = 0;
    int outHeight = 0;
    double frameSeconds = 0;  // one frame's length, 0 when unknown

    CodecContextPtr codec;
    PacketPtr packet = makePacket();
    FramePtr frame = makeFrame();
    // A decoded frame put aside: the one shown at a seek's moment while the
    // frames up to it go by, or the one after it, due next.
    FramePtr held = makeFrame();
    bool heldIsNext = false;
    SwsPtr sws;
    int swsWidth = 0;
    int swsHeight = 0;
    int swsFormat = -1;
    int swsOutWidth = 0;
    int swsOutHeight = 0;

    bool seeking = false;  // frames up to `target` are passed over
    double target = 0;
    double seekedTo = 0;  // where the last seek of the file aimed, seconds
    double stepBack = kFirstStepBack;
    bool sawFrameSinceSeek = false;
    double lastTime = -1;
    bool draining = false;
    int rejectedInARow = 0;

    explicit State(MediaInput opened) : input(std::move(opened)), format(input.format()) {}

    static Result<VideoDecoder> over(MediaInput opened, std::string name);

    double timeOf(const AVFrame& f) {
        std::int64_t ts = f.best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE) {
            ts = f.pts;
        }
        double t = lastTime < 0 ? 0 : lastTime + frameSeconds;
        if (ts != AV_NOPTS_VALUE) {
            t = static_cast<double>(ts - origin) * av_q2d(timeBase);
        }
        return std::isfinite(t) ? std::max(0.0, t) : 0.0;
    }

    Result<void> seekFile(double seconds) {
        const std::int64_t offset =
            av_rescale_q(std::llround(seconds * 1000), AVRational{1, 1000}, timeBase);
        std::int64_t ts = 0;
        if (__builtin_add_overflow(origin, offset, &ts)) {
            ts = std::numeric_limits<std::int64_t>::max();
        }
        const int r =
            avformat_seek_file(format, stream, std::numeric_limits<std::int64_t>::min(), ts, ts, 0);
        if (r < 0) {
            return avError(r, name, Error::Action::read);
        }
        avcodec_flush_buffers(codec.get());
        av_frame_unref(held.get());
        heldIsNext = false;
        draining = false;
        rejectedInARow = 0;
        seekedTo = seconds;
        sawFrameSinceSeek = false;
        return {};
    }

    // Reads the next packet of our stream into the decoder; the end of the
    // file starts draining it.
    Result<void> feed() {
        const int r = av_read_frame(format, packet.get());
        if (r == AVERROR_EOF) {
            draining = true;
            avcodec_send_packet(codec.get(), nullptr);
            return {};
        }
        if (r < 0) {
            return avError(r, name, Error::Action::read);
        }
        int sent = 0;
        if (packet->stream_index == stream) {
            sent = avcodec_send_packet(codec.get(), packet.get());
        }
        av_packet_unref(packet.get());
        if (sent == AVERROR_INVALIDDATA) {
            return reject();
        }
        if (sent < 0) {
            return avError(sent, name, Error::Action::read);
        }
        return {};
    }

    Result<void> reject() {
        if (++rejectedInARow > kMaxRejectedInARow) {
            return avError(AVERROR_INVALIDDATA, name, Error::Action::read);
        }
        return {};
    }

    // Converts `f` into `out` and lets go of it.
    Result<bool> give(AVFrame& f, VideoFrame& out) {
        Result<void> converted = convert(f, out);
        av_frame_unref(&f);
        if (!converted) {
            return std::move(converted).error();
        }
        lastTime = out.time;
        return true;
    }

    // Converts `f` into `out` at the output size.
    Result<void> convert(const AVFrame& f, VideoFrame& out) {
        if (f.width < 1 || f.height < 1 || f.width > kMaxSide || f.height > kMaxSide) {
            return failure(Error::Kind::badInput, Error::Reason::unusablePictureSize, name,
                           Error::Action::read);
        }
        if (!sws || f.width != swsWidth || f.height != swsHeight || f.format != swsFormat ||
            outWidth != swsOutWidth || outHeight != swsOutHeight) {
            sws.reset(sws_getContext(f.width, f.height, static_cast<AVPixelFormat>(f.format),
                                     outWidth, outHeight, AV_PIX_FMT_RGBA, SWS_AREA, nullptr,
                                     nullptr, nullptr));
            if (!sws) {
                return failure(Error::Kind::badInput, Error::Reason::unconvertiblePictures, name,
                               Error::Action::read);
            }
            // The frame's own matrix and range: a movie tagged BT.709 (as
            // ours are) must not come out in BT.601's colours.
            const int matrix = f.colorspace == AVCOL_SPC_UNSPECIFIED
                                   ? SWS_CS_DEFAULT
                                   : static_cast<int>(f.colorspace);
            const int* coefficients = sws_getCoefficients(matrix);
            sws_setColorspaceDetails(sws.get(), coefficients,
                                     f.color_range == AVCOL_RANGE_JPEG ? 1 : 0,
                                     sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
            swsWidth = f.width;
            swsHeight = f.height;
            swsFormat = f.format;
            swsOutWidth = outWidth;
            swsOutHeight = outHeight;
        }
        out.picture.width = outWidth;
        out.picture.height = outHeight;
        // swscale's vector paths write whole vectors, past the end of the
        // last row when the width is not a multiple of theirs: the picture
        // is converted with a row of slack after it, then cut to its size.
        const std::size_t size = static_cast<std::size_t>(outWidth) * outHeight * 4;
        out.picture.rgba.resize(size + static_cast<std::size_t>(outWidth) * 4 + kSwsSlack);
        std::uint8_t* planes[4] = {out.picture.rgba.data(), nullptr, nullptr, nullptr};
        const int strides[4] = {outWidth * 4, 0, 0, 0};
        const int rows = sws_scale(sws.get(), f.data, f.linesize, 0, f.height, planes, strides);
        out.picture.rgba.resize(size);
        if (rows != outHeight) {
            return failure(Error::Kind::other, Error::Reason::pictureNotConverted, name,
                           Error::Action::read);
        }
        out.time = timeOf(f);
        return {};
    }
};

VideoDecoder::VideoDecoder(std::unique_ptr<State> state) : s_(std::move(state)) {}
VideoDecoder::VideoDecoder(VideoDecoder&&) noexcept = default;
VideoDecoder& VideoDecoder::operator=(VideoDecoder&&) noexcept = default;
VideoDecoder::~VideoDecoder() = default;

Result<VideoDecoder> VideoDecoder::open(const std::filesystem::path& file) {
    Result<MediaInput> opened = MediaInput::open(file);
    if (!opened) {
        return std::move(opened).error();
    }
    return State::over(std::move(*opened), file.filename().string());
}

Result<VideoDecoder> VideoDecoder::State::over(MediaInput opened, std::string name) {
    auto state = std::make_unique<State>(std::move(opened));
    State& s = *state;
    s.name = std::move(name);
    for (unsigned i = 0; i < s.format->nb_streams; ++i) {
        AVStream* st = s.format->streams[i];
        const bool pictures = st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
                              (st->disposition & AV_DISPOSITION_ATTACHED_PIC) == 0 &&
                              st->time_base.num > 0 && st->time_base.den > 0;
        if (s.stream < 0 && pictures) {
            s.stream = static_cast<int>(i);
        } else {
            st->discard = AVDISCARD_ALL;  // no time spent demuxing the sound
        }
    }
    if (s.stream < 0) {
        return failure(Error::Kind::badInput, Error::Reason::noVideoStream, s.name,
                       Error::Action::open);
    }
    const AVStream* st = s.format->streams[s.stream];
    const AVCodecParameters* par = st->codecpar;
    if (par->width < 1 || par->height < 1 || par->width > kMaxSide || par->height > kMaxSide) {
        return failure(Error::Kind::badInput, Error::Reason::unusablePictureSize, s.name,
                       Error::Action::open);
    }
    s.timeBase = st->time_base;
    s.origin = s.input.origin(s.stream);
    AVRational aspect = par->sample_aspect_ratio;
    if (aspect.num <= 0 || aspect.den <= 0) {
        aspect = {1, 1};
    }
    const double shown = std::round(par->width * av_q2d(aspect));
    s.shownWidth = static_cast<int>(std::clamp(shown, 1.0, static_cast<double>(kMaxSide)));
    s.shownHeight = par->height;
    s.outWidth = s.shownWidth;
    s.outHeight = s.shownHeight;

    const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
    if (decoder == nullptr) {
        return failure(Error::Kind::badInput, Error::Reason::noVideoDecoder, s.name,
                       Error::Action::open);
    }
    s.codec.reset(avcodec_alloc_context3(decoder));
    if (!s.codec || !s.packet || !s.frame || !s.held) {
        return noMemory();
    }
    if (avcodec_parameters_to_context(s.codec.get(), par) < 0) {
        return failure(Error::Kind::other, Error::Reason::videoDecoderSetup, s.name,
                       Error::Action::open);
    }
    s.codec->pkt_timebase = s.timeBase;
    s.codec->thread_type = FF_THREAD_FRAME;
    s.codec->thread_count =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxThreads);
    if (const int r = avcodec_open2(s.codec.get(), decoder, nullptr); r < 0) {
        return avError(r, s.name, Error::Action::open);
    }
    VideoDecoder made(std::move(state));
    const double fps = made.frameRate();
    made.s_->frameSeconds = fps > 0 ? 1 / fps : 0;
    return made;
}

int VideoDecoder::width() const { return s_->shownWidth; }
int VideoDecoder::height() const { return s_->shownHeight; }
int VideoDecoder::outputWidth() const { return s_->outWidth; }
int VideoDecoder::outputHeight() const { return s_->outHeight; }

double VideoDecoder::duration() const { return s_->input.duration(s_->stream); }

double VideoDecoder::frameRate() const {
    const AVStream* st = s_->format->streams[s_->stream];
    for (const AVRational rate : {st->avg_frame_rate, st->r_frame_rate}) {
        if (rate.num > 0 && rate.den > 0) {
            return av_q2d(rate);
        }
    }
    return 0;
}

void VideoDecoder::fitWithin(int maxWidth, int maxHeight) {
    State& s = *s_;
    const double scale = std::min({1.0, static_cast<double>(std::max(1, maxWidth)) / s.shownWidth,
                                   static_cast<double>(std::max(1, maxHeight)) / s.shownHeight});
    s.outWidth = std::max(1, static_cast<int>(std::lround(s.shownWidth * scale)));
    s.outHeight = std::max(1, static_cast<int>(std::lround(s.shownHeight * scale)));
}

Result<void> VideoDecoder::seek(double seconds) {
    State& s = *s_;
    const double at = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    Result<void> sought = s.seekFile(at);
    if (!sought) {
        return sought;
    }
    s.seeking = true;
    s.target = at;
    s.stepBack = kFirstStepBack;
    s.lastTime = -1;
    return {};
}

Result<bool> VideoDecoder::next(VideoFrame& out) {
    State& s = *s_;
    if (s.heldIsNext) {
        s.heldIsNext = false;
        return s.give(*s.held, out);
    }
    for (;;) {
        const int r = avcodec_receive_frame(s.codec.get(), s.frame.get());
        if (r == AVERROR(EAGAIN)) {
            if (s.draining) {
                return false;  // a decoder that wants input after the end
            }
            if (Result<void> fed = s.feed(); !fed) {
                return std::move(fed).error();
            }
            continue;
        }
        if (r == AVERROR_EOF) {
            // The stream ended before passing a seek's moment: its last
            // frame is the one shown then.
            s.seeking = false;
            return s.held->buf[0] != nullptr ? s.give(*s.held, out) : Result<bool>(false);
        }
        if (r == AVERROR_INVALIDDATA) {
            if (Result<void> rejected = s.reject(); !rejected) {
                return std::move(rejected).error();
            }
            continue;
        }
        if (r < 0) {
            return avError(r, s.name, Error::Action::read);
        }
        s.rejectedInARow = 0;
        if (!s.seeking) {
            return s.give(*s.frame, out);
        }
        const double t = s.timeOf(*s.frame);
        const bool first = !s.sawFrameSinceSeek;
        s.sawFrameSinceSeek = true;
        if (first && t > s.target + kSlack && s.seekedTo > 0) {
            // The key frame came after the moment: start further back.
            av_frame_unref(s.frame.get());
            const double from = std::max(0.0, s.seekedTo - s.stepBack);
            s.stepBack *= 2;
            if (Result<void> sought = s.seekFile(from); !sought) {
                return std::move(sought).error();
            }
            continue;
        }
        if (t <= s.target + kSlack) {
            av_frame_unref(s.held.get());
            av_frame_move_ref(s.held.get(), s.frame.get());
            s.lastTime = t;
            continue;
        }
        // Past the moment: the frame shown at it comes first, this one next.
        s.seeking = false;
        if (s.held->buf[0] == nullptr) {
            return s.give(*s.frame, out);
        }
        Result<bool> given = s.give(*s.held, out);
        av_frame_move_ref(s.held.get(), s.frame.get());
        s.heldIsNext = true;
        return given;
    }
}

}  // namespace sorvida::media
