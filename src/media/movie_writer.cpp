// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/movie_writer.h"

#include <algorithm>

namespace sorvida::media {

namespace {

// The x264 preset, chosen by measurement on an 8-core machine: 240 frames of
// 1080 × 1920 photos drifting and cross-fading (detailed, grainy texture, the
// hard case for a fixed bit rate) at 10 Mbit/s with the VBV below. Speed is
// x264 alone with all cores; quality is SSIM (dB) and PSNR against the
// uncompressed frames.
//
//   preset      frames/s   SSIM dB   PSNR dB
//   ultrafast     238       12.6      41.8
//   superfast     148       14.9      44.0
//   veryfast      106       15.6      44.6
//   faster         46       16.0      45.1
//   fast           31       16.1      45.2
//   medium         24       16.3      45.5
//
// veryfast is the knee: each step up to it buys 0.7 dB or more for less than
// 1.5 × the time; the next step buys 0.4 dB for 2.3 × the time, and medium,
// 0.7 dB better, is 4.4 × slower. A make is bound by the encoder, so the
// step beyond veryfast would more than double the wait for a difference
// that the destinations' own re-encoding erases.
constexpr const char* kPreset = "veryfast";

// Peak rate and buffer: 1.5 × and 2 × the average keep H.264 level 4.0
// (High: 25 Mbit/s peak) that phones and the sharing sites take without
// re-checking, and leave x264 room for the cuts between photos.
constexpr double kMaxRateFactor = 1.5;
constexpr double kBufferFactor = 2.0;

// x264's threading: its own choice. Measured on an 8-core machine with the
// encoder alone on the 685 frames of a make of 10 photos (1080 × 1920,
// veryfast, 10 Mbit/s) fed from memory; wall seconds of runs in turn, the
// same machine and load for every line:
//
//   frame threads       lookahead threads    sliced    seconds (runs)
//   x264's (12)         x264's               no        7.70  7.98  7.82
//   12                  x264's               no        7.59  8.77
//   16                  x264's               no        8.14  9.78
//   8                   x264's               no        10.07 10.92 10.17
//   4, sync-lookahead=1 x264's               no        17.10 19.40 17.23
//   x264's              1                    no        14.12 16.03
//   x264's              4                    no        8.44  9.90
//   x264's              x264's               yes       12.66 18.54
//   8                   x264's               yes       13.58 15.70
//
// CPU seconds were within 10 % of each other on every line: more threads do
// not cost work, they keep more of it in flight. The frames are composed
// beside the encoder at a lower priority (movie/encoder.h), so x264's
// threads never wait for a core, and its own choice is also the fastest
// make. Its memory (about 160 MB more than four threads with a one-frame
// lookahead at 1080 × 1920) is within the make's bound.
constexpr int kThreads = 0;
constexpr const char* kX264Params = "";

using Reason = Error::Reason;

// Where the writer stopped, with FFmpeg's code for why when there is one.
Error stopped(int code, Reason where, std::vector<std::string> values = {}) {
    // x264 reports its failures as an external library's; with the settings
    // fixed by us, what it cannot do is allocate.
    const Error::Kind kind = code == AVERROR_EXTERNAL ? Error::Kind::noMemory : kindOf(code);
    Error e = failure(kind, where, {}, Error::Action::none, std::move(values));
    e.code = code;
    return e;
}

// The file could not be made in the folder of `path`.
Error notCreated(int code, const std::filesystem::path& path) {
    Error e = failure(kindOf(code), Reason::none, path.parent_path(), Error::Action::writeInto);
    e.code = code < 0 ? code : 0;
    return e;
}

// Opens the encoder and gives the muxer a stream described by it.
Result<void> openStream(AVFormatContext* format, AVCodecContext* codec, const AVCodec* encoder,
                        const std::string& name, AVStream*& stream) {
    int rc = avcodec_open2(codec, encoder, nullptr);
    if (rc < 0) {
        return stopped(rc, Reason::encoderStart, {name});
    }
    stream = avformat_new_stream(format, nullptr);
    if (stream == nullptr) {
        return stopped(AVERROR(ENOMEM), Reason::movieStart);
    }
    stream->time_base = codec->time_base;
    if ((rc = avcodec_parameters_from_context(stream->codecpar, codec)) < 0) {
        return stopped(rc, Reason::movieStart);
    }
    return {};
}

}  // namespace

H264Tuning h264Tuning() { return {kPreset, kThreads, kX264Params, kMaxRateFactor, kBufferFactor}; }

Result<std::unique_ptr<MovieWriter>> MovieWriter::create(
    const std::filesystem::path& path, const VideoSettings& video,
    const std::optional<AudioSettings>& audio) {
    std::unique_ptr<MovieWriter> w(new MovieWriter());
    w->packet_ = makePacket();

    AVFormatContext* raw = nullptr;
    int rc = avformat_alloc_output_context2(&raw, nullptr, "mp4", path.c_str());
    w->format_.reset(raw);
    if (rc < 0 || raw == nullptr) {
        return notCreated(rc, path);
    }

    // Pictures.
    const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
    if (h264 == nullptr) {
        return stopped(0, Reason::noH264Encoder);
    }
    w->video_.reset(avcodec_alloc_context3(h264));
    AVCodecContext* v = w->video_.get();
    v->width = video.width;
    v->height = video.height;
    v->pix_fmt = AV_PIX_FMT_YUV420P;
    v->time_base = AVRational{1, video.fps};
    v->framerate = AVRational{video.fps, 1};
    v->sample_aspect_ratio = AVRational{1, 1};
    const H264Tuning& tuning = video.tuning;
    v->bit_rate = video.bitRate;
    v->rc_max_rate =
        static_cast<std::int64_t>(static_cast<double>(video.bitRate) * tuning.maxRateFactor);
    v->rc_buffer_size = static_cast<int>(static_cast<double>(video.bitRate) * tuning.bufferFactor);
    v->gop_size = 2 * video.fps;  // a keyframe at least every 2 s
    v->profile = FF_PROFILE_H264_HIGH;
    v->color_primaries = AVCOL_PRI_BT709;
    v->color_trc = AVCOL_TRC_BT709;
    v->colorspace = AVCOL_SPC_BT709;
    v->color_range = AVCOL_RANGE_MPEG;
    v->thread_count = tuning.threads;
    if (w->format_->oformat->flags & AVFMT_GLOBALHEADER) {
        v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    av_opt_set(v->priv_data, "preset", tuning.preset, 0);
    av_opt_set(v->priv_data, "profile", "high", 0);
    if (*tuning.x264Params != '\0') {
        av_opt_set(v->priv_data, "x264-params", tuning.x264Params, 0);
    }
    if (Result<void> opened = openStream(w->format_.get(), v, h264, "H.264", w->videoStream_);
        !opened) {
        return std::move(opened).error();
    }
    w->videoStream_->avg_frame_rate = v->framerate;
    w->videoStream_->r_frame_rate = v->framerate;

    // Sound.
    if (audio) {
        const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (aac == nullptr) {
            return stopped(0, Reason::noMovieAacEncoder);
        }
        w->audio_.reset(avcodec_alloc_context3(aac));
        AVCodecContext* a = w->audio_.get();
        a->sample_fmt = AV_SAMPLE_FMT_FLTP;
        a->sample_rate = audio->sampleRate;
        a->bit_rate = audio->bitRate;
        a->time_base = AVRational{1, audio->sampleRate};
        av_channel_layout_default(&a->ch_layout, 2);
        if (w->format_->oformat->flags & AVFMT_GLOBALHEADER) {
            a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        if (Result<void> opened = openStream(w->format_.get(), a, aac, "AAC", w->audioStream_);
            !opened) {
            return std::move(opened).error();
        }
        w->fifo_.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, 2, 4096));
        w->audioFrame_ = makeFrame();
        if (!w->fifo_ || !w->audioFrame_) {
            return stopped(AVERROR(ENOMEM), Reason::movieStart);
        }
    }

    if ((rc = avio_open(&w->format_->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) {
        return notCreated(rc, path);
    }
    return w;
}

MovieWriter::~MovieWriter() = default;

Result<void> MovieWriter::start() {
    AVDictionary* options = nullptr;
    // The index goes to the front so the file starts playing before it has
    // fully arrived.
    av_dict_set(&options, "movflags", "+faststart", 0);
    int rc = avformat_write_header(format_.get(), &options);
    av_dict_free(&options);
    if (rc < 0) {
        return stopped(rc, Reason::movieStart);
    }
    return {};
}

FramePtr MovieWriter::makeVideoFrame() const {
    FramePtr f = makeFrame();
    if (!f) {
        return f;
    }
    f->format = AV_PIX_FMT_YUV420P;
    f->width = video_->width;
    f->height = video_->height;
    f->color_primaries = AVCOL_PRI_BT709;
    f->color_trc = AVCOL_TRC_BT709;
    f->colorspace = AVCOL_SPC_BT709;
    f->color_range = AVCOL_RANGE_MPEG;
    if (av_frame_get_buffer(f.get(), 0) < 0) {
        f.reset();
    }
    return f;
}

Result<void> MovieWriter::drain(AVCodecContext* codec, AVStream* stream) {
    for (;;) {
        int rc = avcodec_receive_packet(codec, packet_.get());
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) {
            return {};
        }
        if (rc < 0) {
            return stopped(rc, Reason::movieEncode);
        }
        av_packet_rescale_ts(packet_.get(), codec->time_base, stream->time_base);
        packet_->stream_index = stream->index;
        // Takes the packet's reference; the muxer orders both streams by time.
        rc = av_interleaved_write_frame(format_.get(), packet_.get());
        if (rc < 0) {
            return stopped(rc, Reason::movieWrite);
        }
    }
}

Result<void> MovieWriter::writeVideo(const AVFrame& frame) {
    int rc = avcodec_send_frame(video_.get(), &frame);
    if (rc < 0) {
        return stopped(rc, Reason::movieEncode);
    }
    return drain(video_.get(), videoStream_);
}

Result<void> MovieWriter::writeAudio(std::span<const float> left, std::span<const float> right) {
    const int n = static_cast<int>(std::min(left.size(), right.size()));
    if (audio_ == nullptr || n == 0) {
        return {};
    }
    void* planes[2] = {const_cast<float*>(left.data()), const_cast<float*>(right.data())};
    if (av_audio_fifo_write(fifo_.get(), planes, n) < n) {
        return stopped(AVERROR(ENOMEM), Reason::movieEncodeSound);
    }
    audioSamplesIn_ += n;
    return encodeAudioFrames(false);
}

double MovieWriter::audioSeconds() const {
    return audio_ ? static_cast<double>(audioSamplesIn_) / audio_->sample_rate : 0.0;
}

Result<void> MovieWriter::encodeAudioFrames(bool flush) {
    AVCodecContext* a = audio_.get();
    const int frameSize = a->frame_size;
    const bool smallLast = (a->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) != 0;
    for (;;) {
        int available = av_audio_fifo_size(fifo_.get());
        if (available == 0 || (available < frameSize && !flush)) {
            return {};
        }
        const int take = std::min(available, frameSize);
        AVFrame* f = audioFrame_.get();
        av_frame_unref(f);
        f->format = a->sample_fmt;
        f->sample_rate = a->sample_rate;
        f->nb_samples = smallLast ? take : frameSize;
        av_channel_layout_copy(&f->ch_layout, &a->ch_layout);
        int rc = av_frame_get_buffer(f, 0);
        if (rc < 0) {
            return stopped(rc, Reason::movieEncodeSound);
        }
        if (take < f->nb_samples) {
            av_samples_set_silence(f->extended_data, 0, f->nb_samples, 2, a->sample_fmt);
        }
        av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(f->extended_data), take);
        f->pts = audioPts_;
        audioPts_ += take;
        if ((rc = avcodec_send_frame(a, f)) < 0) {
            return stopped(rc, Reason::movieEncodeSound);
        }
        if (Result<void> drained = drain(a, audioStream_); !drained) {
            return drained;
        }
    }
}

Result<void> MovieWriter::finish() {
    // Flush both encoders to their end before the trailer.
    int rc = avcodec_send_frame(video_.get(), nullptr);
    if (rc < 0) {
        return stopped(rc, Reason::movieFinish);
    }
    if (Result<void> drained = drain(video_.get(), videoStream_); !drained) {
        return drained;
    }
    if (audio_) {
        if (Result<void> encoded = encodeAudioFrames(true); !encoded) {
            return encoded;
        }
        if ((rc = avcodec_send_frame(audio_.get(), nullptr)) < 0) {
            return stopped(rc, Reason::movieFinish);
        }
        if (Result<void> drained = drain(audio_.get(), audioStream_); !drained) {
            return drained;
        }
    }
    if ((rc = av_write_trailer(format_.get())) < 0) {
        return stopped(rc, Reason::movieFinish);
    }
    // A failed write of the last buffered bytes (a full disk) shows here.
    avio_flush(format_->pb);
    if (format_->pb->error < 0) {
        return stopped(format_->pb->error, Reason::movieFinish);
    }
    rc = avio_closep(&format_->pb);
    if (rc < 0) {
        return stopped(rc, Reason::movieFinish);
    }
    return {};
}

}  // namespace sorvida::media
