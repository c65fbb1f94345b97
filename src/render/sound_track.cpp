#include "render/sound_track.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "media/ffmpeg.h"

namespace sorvida {

const std::vector<ResourceBundle>& extraBundles() {
    static const std::vector<ResourceBundle> none;
    return none;
}

std::optional<std::filesystem::path> testBundleURL(const Track& track) {
    for (const ResourceBundle& bundle : extraBundles()) {
        if (auto url = MusicLibrary::urlFor(track, bundle)) {
            return url;
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> audioSource(const MusicChoice& music) {
    if (const auto* ours = music.asOurs()) {
        if (auto url = MusicLibrary::urlFor(ours->track, ResourceBundle::main())) {
            return url;
        }
        return testBundleURL(ours->track);
    }
    if (const auto* file = music.asFile()) {
        return file->url;
    }
    return std::nullopt;
}

SoundCut cutSound(double songSeconds, double musicStart, double videoSeconds) {
    SoundCut cut;
    cut.start = std::min(std::max(0.0, musicStart), std::max(0.0, songSeconds - 1));
    cut.length = std::max(0.0, std::min(songSeconds - cut.start, videoSeconds));
    cut.fade = std::min(cut.length / 3, 2.0);
    return cut;
}

double fadeGain(const SoundCut& cut, double t) {
    const double rampStart = cut.length - cut.fade;
    if (t < rampStart || cut.fade <= 0) {
        return 1.0;
    }
    return std::clamp((cut.length - t) / cut.fade, 0.0, 1.0);
}

// Decodes the first audio track from a point on, resampled to planar float
// stereo at 44.1 kHz; samples come out in a queue that `read` empties.
struct SoundTrack::Decoder {
    media::InputFormatPtr format;
    media::CodecContextPtr codec;
    media::SwrPtr swr;
    media::PacketPtr packet = media::makePacket();
    media::FramePtr frame = media::makeFrame();
    AVStream* stream = nullptr;  // owned by format
    double origin = 0;           // the song's time zero in stream seconds
    std::int64_t toDrop = -1;    // output samples before the cut's start; -1 until known
    double start = 0;
    bool inputDone = false;
    bool flushed = false;
    std::vector<float> left, right;  // decoded, not yet read
    std::size_t head = 0;

    std::size_t pending() const { return left.size() - head; }

    // Resamples `in` (or flushes the resampler when null) into the queue.
    bool convert(const AVFrame* in) {
        const int inSamples = in ? in->nb_samples : 0;
        const int room = swr_get_out_samples(swr.get(), inSamples);
        if (room <= 0) {
            return true;
        }
        // Compact the queue before it grows.
        if (head > 0) {
            left.erase(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(head));
            right.erase(right.begin(), right.begin() + static_cast<std::ptrdiff_t>(head));
            head = 0;
        }
        const std::size_t at = left.size();
        left.resize(at + static_cast<std::size_t>(room));
        right.resize(at + static_cast<std::size_t>(room));
        std::uint8_t* out[2] = {reinterpret_cast<std::uint8_t*>(left.data() + at),
                                reinterpret_cast<std::uint8_t*>(right.data() + at)};
        const int got = swr_convert(swr.get(), out, room,
                                    in ? const_cast<const std::uint8_t**>(in->extended_data)
                                       : nullptr,
                                    inSamples);
        const std::size_t kept = at + static_cast<std::size_t>(std::max(got, 0));
        left.resize(kept);
        right.resize(kept);
        return got >= 0;
    }

    // Drops what lies before the cut's start, once the first frame's time is known.
    void dropLead() {
        if (toDrop <= 0) {
            return;
        }
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(
            toDrop, static_cast<std::int64_t>(pending())));
        head += n;
        toDrop -= static_cast<std::int64_t>(n);
    }

    // Decodes until more samples are queued or the input ends; false at the end.
    bool decodeMore() {
        while (!flushed) {
            int rc = avcodec_receive_frame(codec.get(), frame.get());
            if (rc == 0) {
                if (toDrop < 0) {
                    const std::int64_t pts = frame->best_effort_timestamp;
                    const double t = pts == AV_NOPTS_VALUE
                                         ? start
                                         : static_cast<double>(pts) * av_q2d(stream->time_base) -
                                               origin;
                    toDrop = std::max<std::int64_t>(
                        0, std::llround((start - t) * static_cast<double>(kSampleRate)));
                }
                const bool ok = convert(frame.get());
                av_frame_unref(frame.get());
                if (!ok) {
                    flushed = true;
                    return false;
                }
                dropLead();
                if (pending() > 0) {
                    return true;
                }
                continue;
            }
            if (rc == AVERROR_EOF) {
                convert(nullptr);
                flushed = true;
                dropLead();
                return pending() > 0;
            }
            if (rc != AVERROR(EAGAIN)) {
                flushed = true;  // a broken stream ends the sound here
                return false;
            }
            if (inputDone) {
                continue;  // unreachable: a flushed decoder answers EOF
            }
            rc = av_read_frame(format.get(), packet.get());
            if (rc < 0) {
                inputDone = true;
                avcodec_send_packet(codec.get(), nullptr);
                continue;
            }
            if (packet->stream_index == stream->index) {
                // A damaged packet is skipped; the decoder resynchronises.
                avcodec_send_packet(codec.get(), packet.get());
            }
            av_packet_unref(packet.get());
        }
        return false;
    }
};

SoundTrack::~SoundTrack() = default;

std::variant<std::unique_ptr<SoundTrack>, SoundTrack::OpenError> SoundTrack::open(
    const std::filesystem::path& file, double musicStart, double videoSeconds) {
    const std::string name = "“" + file.filename().string() + "”";
    auto unreadable = [&](int code) {
        std::string message = "The sound of " + name + " could not be read";
        if (code < 0) {
            message += ": " + media::errorText(code);
        }
        return OpenError{Failure::unreadable, message + "."};
    };

    auto d = std::make_unique<Decoder>();
    AVFormatContext* raw = nullptr;
    int rc = avformat_open_input(&raw, file.c_str(), nullptr, nullptr);
    if (rc < 0) {
        return unreadable(rc);
    }
    d->format.reset(raw);
    if ((rc = avformat_find_stream_info(raw, nullptr)) < 0) {
        return unreadable(rc);
    }
    // The first audio track, not the "best" one: the one a player starts with.
    for (unsigned i = 0; i < raw->nb_streams; ++i) {
        if (d->stream == nullptr && raw->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            d->stream = raw->streams[i];
        } else {
            raw->streams[i]->discard = AVDISCARD_ALL;
        }
    }
    if (d->stream == nullptr) {
        return OpenError{Failure::noAudio, {}};
    }
    AVStream* st = d->stream;
    const double tb = av_q2d(st->time_base);
    d->origin = st->start_time != AV_NOPTS_VALUE ? static_cast<double>(st->start_time) * tb : 0.0;

    // The length of the whole file, as a player shows it; when the container
    // does not say, the track's own, and when neither does, no limit.
    double songSeconds = std::numeric_limits<double>::infinity();
    if (raw->duration != AV_NOPTS_VALUE && raw->duration > 0) {
        songSeconds = static_cast<double>(raw->duration) / AV_TIME_BASE;
    } else if (st->duration != AV_NOPTS_VALUE && st->duration > 0) {
        songSeconds = static_cast<double>(st->duration) * tb;
    }

    const AVCodec* decoder = avcodec_find_decoder(st->codecpar->codec_id);
    if (decoder == nullptr) {
        return unreadable(AVERROR_DECODER_NOT_FOUND);
    }
    d->codec.reset(avcodec_alloc_context3(decoder));
    if (!d->codec || avcodec_parameters_to_context(d->codec.get(), st->codecpar) < 0 ||
        (rc = avcodec_open2(d->codec.get(), decoder, nullptr)) < 0) {
        return unreadable(rc);
    }
    AVCodecContext* c = d->codec.get();
    if (c->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || c->ch_layout.nb_channels == 0) {
        const int channels = std::max(1, c->ch_layout.nb_channels);
        av_channel_layout_uninit(&c->ch_layout);
        av_channel_layout_default(&c->ch_layout, channels);
    }
    SwrContext* swr = nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    rc = swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLTP, kSampleRate, &c->ch_layout,
                             c->sample_fmt, c->sample_rate, 0, nullptr);
    d->swr.reset(swr);
    if (rc < 0 || (rc = swr_init(swr)) < 0) {
        return unreadable(rc);
    }

    std::unique_ptr<SoundTrack> track(new SoundTrack());
    track->cut_ = cutSound(songSeconds, musicStart, videoSeconds);
    track->total_ = std::llround(track->cut_.length * kSampleRate);
    d->start = track->cut_.start;
    if (d->start > 0) {
        // Lands on or before the start; the samples before it are dropped
        // once the first frame's time is known. If seeking is impossible,
        // decoding from the top reaches the same place.
        const auto ts = static_cast<std::int64_t>((d->start + d->origin) / tb);
        if (av_seek_frame(raw, st->index, ts, AVSEEK_FLAG_BACKWARD) >= 0) {
            avcodec_flush_buffers(c);
        }
    }
    track->decoder_ = std::move(d);
    return track;
}

std::size_t SoundTrack::read(std::span<float> left, std::span<float> right) {
    Decoder& d = *decoder_;
    std::size_t written = 0;
    const std::size_t want = std::min(left.size(), right.size());
    while (written < want && done_ < total_) {
        if (d.pending() == 0 && !d.decodeMore()) {
            total_ = done_;  // the song ended before the cut did
            break;
        }
        const std::size_t n = std::min({want - written, d.pending(),
                                        static_cast<std::size_t>(total_ - done_)});
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(done_ + static_cast<std::int64_t>(i)) / kSampleRate;
            const auto g = static_cast<float>(fadeGain(cut_, t));
            left[written + i] = d.left[d.head + i] * g;
            right[written + i] = d.right[d.head + i] * g;
        }
        d.head += n;
        written += n;
        done_ += static_cast<std::int64_t>(n);
    }
    return written;
}

}  // namespace sorvida
