// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/audio_decoder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <vector>

#include "base/mapped_file.h"
#include "media/ffmpeg.h"
#include "media/media_input.h"

namespace sorvida::media {

namespace {

// Decoding starts this long before the stretch so that codecs with overlapping
// frames (AAC, MP3) are settled when the first wanted sample comes out.
constexpr double kPreroll = 0.5;
// Input decoded beyond the end of the stretch, at most, before giving up on a
// stream whose timestamps never reach it.
constexpr double kSlack = 5.0;
// Packets read for one stretch, at most (hours of any real audio stream).
constexpr long kMaxPackets = 1'000'000;
// Packets rejected in a row before the stream counts as broken.
constexpr int kMaxRejectedInARow = 1000;
constexpr int kMaxSampleRate = 768000;
constexpr int kMaxChannels = 64;
// Samples are held within this (36 dB above full scale): no real sound comes
// near it, and beyond it sums and squares overflow the encoder and the tempo
// estimate.
constexpr float kLoudest = 64.0f;

// Non-finite samples become silence and the rest is held within kLoudest.
template <typename T>
bool needsSafety(const T* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (!(std::fabs(p[i]) <= kLoudest)) {
            return true;
        }
    }
    return false;
}

template <typename T>
void makeSafe(T* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(p[i])) {
            p[i] = 0;
        } else if (std::fabs(p[i]) > kLoudest) {
            p[i] = p[i] < 0 ? -kLoudest : kLoudest;
        }
    }
}

// Makes a decoded float frame safe before it is resampled, where one bad
// sample would spread to its neighbours. Other sample formats cannot hold
// such values. False when the frame cannot be changed.
template <typename T>
bool makeFrameSafe(AVFrame& f, bool planar) {
    const int planes = planar ? f.ch_layout.nb_channels : 1;
    const std::size_t perPlane =
        static_cast<std::size_t>(f.nb_samples) * (planar ? 1 : f.ch_layout.nb_channels);
    bool bad = false;
    for (int c = 0; c < planes && !bad; ++c) {
        bad = needsSafety(reinterpret_cast<const T*>(f.extended_data[c]), perPlane);
    }
    if (!bad) {
        return true;
    }
    if (av_frame_make_writable(&f) < 0) {
        return false;
    }
    for (int c = 0; c < planes; ++c) {
        makeSafe(reinterpret_cast<T*>(f.extended_data[c]), perPlane);
    }
    return true;
}

bool makeFrameSafe(AVFrame& f) {
    switch (f.format) {
        case AV_SAMPLE_FMT_FLT: return makeFrameSafe<float>(f, false);
        case AV_SAMPLE_FMT_FLTP: return makeFrameSafe<float>(f, true);
        case AV_SAMPLE_FMT_DBL: return makeFrameSafe<double>(f, false);
        case AV_SAMPLE_FMT_DBLP: return makeFrameSafe<double>(f, true);
        default: return true;
    }
}

// a - b, or nothing when it does not fit.
std::optional<std::int64_t> difference(std::int64_t a, std::int64_t b) {
    std::int64_t d = 0;
    if (__builtin_sub_overflow(a, b, &d)) {
        return std::nullopt;
    }
    return d;
}

// Seconds to a count of samples at `rate`, saturating far outside any stream.
std::int64_t samplesAt(double seconds, int rate) {
    const double v = std::round(seconds * rate);
    if (!(v < 9.0e18)) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (v < -9.0e18) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(v);
}

}  // namespace

struct AudioDecoder::State {
    MediaInput input;
    AVFormatContext* format = nullptr;  // the input's
    int stream = -1;
    AVRational timeBase{1, 1};
    std::int64_t origin = 0;  // the timeline's 0, in timeBase units

    // One stretch.
    CodecContextPtr codec;
    SwrPtr swr;
    AVChannelLayout swrLayout{};  // the resampler's current input
    int swrRate = 0;
    int swrFormat = -1;
    PacketPtr packet = makePacket();
    FramePtr frame = makeFrame();
    std::vector<float> buffer;
    AudioFormat out;
    double seekedTo = 0;  // seconds the last seek aimed at
    bool retriedFromStart = false;
    std::int64_t fromOut = 0;  // first and one-past-last output sample wanted
    std::int64_t toOut = 0;
    bool placed = false;       // nextOut is known
    std::int64_t nextOut = 0;  // index of the next sample the resampler gives
    double decodedSeconds = 0;
    double budgetSeconds = 0;
    long packets = 0;
    int rejectedInARow = 0;
    bool done = true;
    bool failed = false;

    explicit State(MediaInput opened) : input(std::move(opened)), format(input.format()) {}
    ~State() { av_channel_layout_uninit(&swrLayout); }

    // A decoder over an opened input, on its first audio stream.
    static AudioDecoder over(MediaInput opened);

    void fail() {
        failed = true;
        done = true;
    }

    bool seekTo(double seconds) {
        const std::optional<std::int64_t> ts = [&]() -> std::optional<std::int64_t> {
            const std::int64_t offset =
                av_rescale_q(samplesAt(seconds, 1000), AVRational{1, 1000}, timeBase);
            std::int64_t sum = 0;
            if (__builtin_add_overflow(origin, offset, &sum)) {
                return std::nullopt;
            }
            return sum;
        }();
        if (!ts) {
            return false;
        }
        seekedTo = seconds;
        const bool ok = avformat_seek_file(format, stream, std::numeric_limits<std::int64_t>::min(),
                                           *ts, *ts, 0) >= 0;
        avcodec_flush_buffers(codec.get());
        placed = false;
        return ok;
    }

    // Reads the next packet of our stream into the decoder; the end of the
    // file starts draining it.
    void feed() {
        if (++packets > kMaxPackets) {
            fail();
            return;
        }
        const int r = av_read_frame(format, packet.get());
        if (r == AVERROR_EOF) {
            avcodec_send_packet(codec.get(), nullptr);
            return;
        }
        if (r < 0) {
            fail();
            return;
        }
        if (packet->stream_index == stream) {
            const int sent = avcodec_send_packet(codec.get(), packet.get());
            if (sent == AVERROR_INVALIDDATA) {
                reject();
            } else if (sent < 0) {
                fail();
            }
        }
        av_packet_unref(packet.get());
    }

    void reject() {
        if (++rejectedInARow > kMaxRejectedInARow) {
            fail();
        }
    }

    // (Re)builds the resampler for the frame's layout, first collecting what
    // the old one still holds. Returns false when the frame cannot be converted.
    bool prepareResampler(const AVFrame& f) {
        if (swr && f.sample_rate == swrRate && f.format == swrFormat &&
            av_channel_layout_compare(&f.ch_layout, &swrLayout) == 0) {
            return true;
        }
        if (swr) {
            drainResampler();
        }
        if (f.sample_rate < 1 || f.sample_rate > kMaxSampleRate || f.ch_layout.nb_channels < 1 ||
            f.ch_layout.nb_channels > kMaxChannels) {
            return false;
        }
        av_channel_layout_uninit(&swrLayout);
        if (f.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
            av_channel_layout_default(&swrLayout, f.ch_layout.nb_channels);
        } else if (av_channel_layout_copy(&swrLayout, &f.ch_layout) < 0) {
            return false;
        }
        AVChannelLayout outLayout{};
        av_channel_layout_default(&outLayout, out.channels);
        SwrContext* raw = nullptr;
        int r =
            swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_FLT, out.sampleRate, &swrLayout,
                                static_cast<AVSampleFormat>(f.format), f.sample_rate, 0, nullptr);
        av_channel_layout_uninit(&outLayout);
        swr.reset(raw);
        if (r < 0 || swr_init(swr.get()) < 0) {
            swr.reset();
            return false;
        }
        swrRate = f.sample_rate;
        swrFormat = f.format;
        // A layout that libswresample takes but that differs from the frame's
        // own (unspecified order) is compared by the frame's next time round.
        if (f.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
            av_channel_layout_uninit(&swrLayout);
            av_channel_layout_copy(&swrLayout, &f.ch_layout);
        }
        return true;
    }

    // Converts `count` input frames (nullptr: the resampler's remainder) and
    // appends them to `buffer`; returns the number of output frames.
    int convert(const std::uint8_t** input, int count) {
        const int capacity = swr_get_out_samples(swr.get(), count);
        if (capacity <= 0) {
            return capacity;
        }
        const std::size_t used = buffer.size();
        buffer.resize(used + static_cast<std::size_t>(capacity) * out.channels);
        auto* dst = reinterpret_cast<std::uint8_t*>(buffer.data() + used);
        const int n = swr_convert(swr.get(), &dst, capacity, input, count);
        buffer.resize(used + static_cast<std::size_t>(std::max(n, 0)) * out.channels);
        makeSafe(buffer.data() + used, buffer.size() - used);
        return n;
    }

    void drainResampler() {
        while (swr) {
            const int n = convert(nullptr, 0);
            if (n <= 0) {
                break;
            }
        }
        swr.reset();
    }

    // Places the first frame of a stretch on the output timeline; false when
    // the frame is dropped because decoding restarts from the beginning.
    bool place(const AVFrame& f) {
        std::int64_t ts = f.best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE) {
            ts = f.pts;
        }
        std::optional<std::int64_t> relative;
        if (ts != AV_NOPTS_VALUE) {
            relative = difference(ts, origin);
        }
        if (relative) {
            nextOut =
                av_rescale_q_rnd(*relative, timeBase, AVRational{1, out.sampleRate},
                                 static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
        } else {
            // No usable time: trust the seek.
            nextOut = samplesAt(seekedTo, out.sampleRate);
        }
        placed = true;
        // A seek that landed after the stretch's start would lose its
        // beginning: decode from the start instead, once.
        if (nextOut > fromOut && seekedTo > 0 && !retriedFromStart) {
            retriedFromStart = true;
            seekTo(0);
            return false;
        }
        return true;
    }

    // Appends the decoded frame, converted, to `buffer`.
    bool take(const AVFrame& f) {
        if (f.nb_samples <= 0) {
            return true;
        }
        if (!prepareResampler(f) || !makeFrameSafe(const_cast<AVFrame&>(f))) {
            return false;
        }
        decodedSeconds += static_cast<double>(f.nb_samples) / f.sample_rate;
        if (decodedSeconds > budgetSeconds) {
            return false;
        }
        return convert(const_cast<const std::uint8_t**>(f.extended_data), f.nb_samples) >= 0;
    }

    // The part of `buffer` (starting at output sample nextOut) inside the
    // stretch; advances nextOut past all of it.
    std::span<const float> cut() {
        const auto frames = static_cast<std::int64_t>(buffer.size() / out.channels);
        const std::int64_t begin = std::max(nextOut, fromOut);
        const std::int64_t end = nextOut > toOut - frames ? toOut : nextOut + frames;
        std::span<const float> block;
        if (begin < end) {
            block = std::span<const float>(buffer).subspan(
                static_cast<std::size_t>(begin - nextOut) * out.channels,
                static_cast<std::size_t>(end - begin) * out.channels);
        }
        nextOut = nextOut > std::numeric_limits<std::int64_t>::max() - frames
                      ? std::numeric_limits<std::int64_t>::max()
                      : nextOut + frames;
        if (nextOut >= toOut) {
            done = true;
        }
        return block;
    }
};

AudioDecoder::AudioDecoder(std::unique_ptr<State> state) : s_(std::move(state)) {}
AudioDecoder::AudioDecoder(AudioDecoder&&) noexcept = default;
AudioDecoder& AudioDecoder::operator=(AudioDecoder&&) noexcept = default;
AudioDecoder::~AudioDecoder() = default;

Result<AudioDecoder> AudioDecoder::open(const std::filesystem::path& file) {
    Result<MediaInput> opened = MediaInput::open(file);
    if (!opened) {
        return std::move(opened).error();
    }
    return State::over(std::move(*opened));
}

Result<AudioDecoder> AudioDecoder::open(RegularFile file) {
    Result<MediaInput> opened = MediaInput::open(std::move(file));
    if (!opened) {
        return std::move(opened).error();
    }
    return State::over(std::move(*opened));
}

Result<AudioDecoder> AudioDecoder::open(std::span<const std::uint8_t> bytes,
                                        const std::string& name) {
    Result<MediaInput> opened = MediaInput::open(bytes, name);
    if (!opened) {
        return std::move(opened).error();
    }
    return State::over(std::move(*opened));
}

AudioDecoder AudioDecoder::State::over(MediaInput opened) {
    auto state = std::make_unique<State>(std::move(opened));
    State& s = *state;
    AVFormatContext* raw = s.format;
    for (unsigned i = 0; i < raw->nb_streams; ++i) {
        AVStream* st = raw->streams[i];
        if (s.stream < 0 && st->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            s.stream = static_cast<int>(i);
        } else {
            st->discard = AVDISCARD_ALL;  // no time spent demuxing the pictures
        }
    }
    if (s.stream >= 0) {
        const AVStream* st = raw->streams[s.stream];
        if (st->time_base.num <= 0 || st->time_base.den <= 0) {
            s.stream = -1;  // a stream without a clock cannot be cut
        } else {
            s.timeBase = st->time_base;
            s.origin = s.input.origin(s.stream);
        }
    }
    return AudioDecoder(std::move(state));
}

bool AudioDecoder::hasAudio() const { return s_ && s_->stream >= 0; }

std::optional<double> AudioDecoder::duration() const {
    if (!hasAudio()) {
        return std::nullopt;
    }
    const double seconds = s_->input.duration(s_->stream);
    return seconds > 0 ? std::optional(seconds) : std::nullopt;
}

Result<void> AudioDecoder::start(double from, double to, AudioFormat format) {
    if (!hasAudio()) {
        return failure(Error::Kind::noSound, Error::Reason::noAudioStream);
    }
    if (format.sampleRate < 1 || format.sampleRate > kMaxSampleRate || format.channels < 1 ||
        format.channels > kMaxChannels) {
        return failure(Error::Kind::other, Error::Reason::unsupportedSampleFormat);
    }
    if (!(from >= 0) || !std::isfinite(from) || std::isnan(to)) {
        return failure(Error::Kind::other, Error::Reason::badTimeRange);
    }
    State& s = *s_;
    s.done = true;
    s.failed = false;
    s.swr.reset();
    s.buffer.clear();

    const AVCodecParameters* par = s.format->streams[s.stream]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
    if (decoder == nullptr) {
        return failure(Error::Kind::badInput, Error::Reason::noAudioDecoder);
    }
    s.codec.reset(avcodec_alloc_context3(decoder));
    if (!s.codec || avcodec_parameters_to_context(s.codec.get(), par) < 0) {
        return failure(Error::Kind::other, Error::Reason::audioDecoderSetup);
    }
    s.codec->pkt_timebase = s.timeBase;
    if (const int opened = avcodec_open2(s.codec.get(), decoder, nullptr); opened < 0) {
        Error e = failure(kindOf(opened), Error::Reason::audioDecoderOpen);
        e.code = opened;
        return e;
    }

    s.out = format;
    s.fromOut = samplesAt(from, format.sampleRate);
    s.toOut = std::max(s.fromOut, samplesAt(to, format.sampleRate));
    s.retriedFromStart = false;
    s.decodedSeconds = 0;
    s.budgetSeconds = to + kSlack;
    s.packets = 0;
    s.rejectedInARow = 0;
    // A failed seek leaves the reading where it was; the stretch then comes
    // out short rather than wrong.
    s.seekTo(std::max(0.0, from - kPreroll));
    s.done = s.fromOut >= s.toOut;
    return {};
}

std::span<const float> AudioDecoder::next() {
    if (!s_) {
        return {};
    }
    State& s = *s_;
    while (!s.done) {
        s.buffer.clear();
        const int r = avcodec_receive_frame(s.codec.get(), s.frame.get());
        if (r == AVERROR(EAGAIN)) {
            s.feed();
            continue;
        }
        if (r == AVERROR_EOF) {
            s.drainResampler();
            s.done = true;
            if (!s.placed) {
                return {};
            }
            return s.cut();
        }
        if (r == AVERROR_INVALIDDATA) {
            s.reject();
            continue;
        }
        if (r < 0) {
            s.fail();
            break;
        }
        s.rejectedInARow = 0;
        const bool keep = s.placed || s.place(*s.frame);
        const bool took = keep && s.take(*s.frame);
        av_frame_unref(s.frame.get());
        if (!keep) {
            continue;
        }
        if (!took) {
            s.fail();
            // What the resampler already gave is still part of the stretch.
        }
        std::span<const float> block = s.cut();
        if (!block.empty()) {
            return block;
        }
    }
    return {};
}

bool AudioDecoder::failed() const { return s_ && s_->failed; }

}  // namespace sorvida::media
