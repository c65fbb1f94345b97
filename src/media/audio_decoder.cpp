#include "media/audio_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "media/ffmpeg.h"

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
constexpr int kMemoryBufferSize = 16 * 1024;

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
    // Destroyed bottom-up: the format context before the I/O it reads from.
    std::unique_ptr<MemoryInput> memory;
    CustomIoPtr io;
    InputFormatPtr format;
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
    bool placed = false;  // nextOut is known
    std::int64_t nextOut = 0;  // index of the next sample the resampler gives
    double decodedSeconds = 0;
    double budgetSeconds = 0;
    long packets = 0;
    int rejectedInARow = 0;
    bool done = true;
    bool failed = false;

    ~State() { av_channel_layout_uninit(&swrLayout); }

    // Opens `name` (or the custom I/O already set on `raw`, which is consumed)
    // and finds the first audio stream.
    Result<void> open(AVFormatContext* raw, const char* name, const char* whitelist,
                      const std::string& what);

    void fail() {
        failed = true;
        done = true;
    }

    bool seekTo(double seconds) {
        const std::optional<std::int64_t> ts = [&]() -> std::optional<std::int64_t> {
            const std::int64_t offset = av_rescale_q(samplesAt(seconds, 1000), AVRational{1, 1000},
                                                     timeBase);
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
        const bool ok = avformat_seek_file(format.get(), stream, std::numeric_limits<std::int64_t>::min(),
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
        const int r = av_read_frame(format.get(), packet.get());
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
        int r = swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_FLT, out.sampleRate, &swrLayout,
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
            nextOut = av_rescale_q_rnd(*relative, timeBase, AVRational{1, out.sampleRate},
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
        if (!prepareResampler(f)) {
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
    auto state = std::make_unique<State>();
    // "file:" keeps a name like "http:x.mp3" a local file; the whitelist keeps
    // playlists and the like from reaching anything but local files.
    const std::string url = "file:" + file.string();
    Result<void> opened = state->open(nullptr, url.c_str(), "file", file.string());
    if (!opened) {
        return opened.error();
    }
    return AudioDecoder(std::move(state));
}

Result<AudioDecoder> AudioDecoder::open(std::span<const std::uint8_t> bytes) {
    auto state = std::make_unique<State>();
    state->memory = std::make_unique<MemoryInput>(
        MemoryInput{bytes.data(), static_cast<std::int64_t>(bytes.size()), 0});
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kMemoryBufferSize));
    if (buffer == nullptr) {
        return Error{"out of memory"};
    }
    AVIOContext* io = avio_alloc_context(buffer, kMemoryBufferSize, 0, state->memory.get(),
                                         &MemoryInput::read, nullptr, &MemoryInput::seek);
    if (io == nullptr) {
        av_free(buffer);
        return Error{"out of memory"};
    }
    state->io.reset(io);
    AVFormatContext* raw = avformat_alloc_context();
    if (raw == nullptr) {
        return Error{"out of memory"};
    }
    raw->pb = io;
    raw->flags |= AVFMT_FLAG_CUSTOM_IO;
    // No protocol is allowed: the bytes may name other files.
    Result<void> opened = state->open(raw, "", "none", "the bytes in memory");
    if (!opened) {
        return opened.error();
    }
    return AudioDecoder(std::move(state));
}

Result<void> AudioDecoder::State::open(AVFormatContext* raw, const char* name,
                                       const char* whitelist, const std::string& what) {
    State& s = *this;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", whitelist, 0);
    const int r = avformat_open_input(&raw, name, nullptr, &options);
    av_dict_free(&options);
    if (r < 0) {
        return Error{"cannot open " + what + ": " + errorText(r)};
    }
    s.format.reset(raw);
    const int info = avformat_find_stream_info(raw, nullptr);
    if (info < 0) {
        return Error{"cannot read " + what + ": " + errorText(info)};
    }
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
            if (raw->start_time != AV_NOPTS_VALUE) {
                s.origin = av_rescale_q(raw->start_time, AV_TIME_BASE_Q, s.timeBase);
            } else if (st->start_time != AV_NOPTS_VALUE) {
                s.origin = st->start_time;
            }
        }
    }
    return {};
}

bool AudioDecoder::hasAudio() const { return s_ && s_->stream >= 0; }

std::optional<double> AudioDecoder::duration() const {
    if (!hasAudio()) {
        return std::nullopt;
    }
    const AVStream* st = s_->format->streams[s_->stream];
    double seconds = 0;
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0) {
        seconds = static_cast<double>(st->duration) * av_q2d(s_->timeBase);
    } else if (s_->format->duration != AV_NOPTS_VALUE && s_->format->duration > 0) {
        seconds = static_cast<double>(s_->format->duration) / AV_TIME_BASE;
    }
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        return std::nullopt;
    }
    return seconds;
}

Result<void> AudioDecoder::start(double from, double to, AudioFormat format) {
    if (!hasAudio()) {
        return Error{"no audio stream"};
    }
    if (format.sampleRate < 1 || format.sampleRate > kMaxSampleRate || format.channels < 1 ||
        format.channels > kMaxChannels) {
        return Error{"unsupported output format"};
    }
    if (!(from >= 0) || !std::isfinite(from) || std::isnan(to)) {
        return Error{"bad time range"};
    }
    State& s = *s_;
    s.done = true;
    s.failed = false;
    s.swr.reset();
    s.buffer.clear();

    const AVCodecParameters* par = s.format->streams[s.stream]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
    if (decoder == nullptr) {
        return Error{"no decoder for the audio stream"};
    }
    s.codec.reset(avcodec_alloc_context3(decoder));
    if (!s.codec || avcodec_parameters_to_context(s.codec.get(), par) < 0) {
        return Error{"cannot set up the audio decoder"};
    }
    s.codec->pkt_timebase = s.timeBase;
    if (avcodec_open2(s.codec.get(), decoder, nullptr) < 0) {
        return Error{"cannot open the audio decoder"};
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
