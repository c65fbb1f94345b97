// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/audio_file_writer.h"

#include <algorithm>
#include <vector>

namespace sorvida::media {

namespace {

using Reason = Error::Reason;

// Writing `path` failed at `what`, with FFmpeg's code for why.
Error fail(const std::filesystem::path& path, Reason what, int code) {
    Error e = failure(kindOf(code), what, path, Error::Action::write);
    e.code = code;
    return e;
}

// For failures detected here rather than reported by FFmpeg, so there is no code to pass on;
// `values` carries details for the message, such as the rejected sample rate.
Error fail(const std::filesystem::path& path, Reason what, Error::Kind kind = Error::Kind::other,
           std::vector<std::string> values = {}) {
    return failure(kind, what, path, Error::Action::write, std::move(values));
}

// A null list means the encoder states no restriction, so the rate passes here and avcodec_open2()
// has the last word. Otherwise the list ends with 0.
bool supportsRate(const AVCodec* codec, int rate) {
    if (codec->supported_samplerates == nullptr) {
        return true;
    }
    for (const int* r = codec->supported_samplerates; *r != 0; ++r) {
        if (*r == rate) {
            return true;
        }
    }
    return false;
}

// The encoder's float layout, preferring planar (what the native AAC encoder takes).
AVSampleFormat pickFloatFormat(const AVCodec* codec) {
    if (codec->sample_fmts == nullptr) {
        return AV_SAMPLE_FMT_FLT;
    }
    // Planar float wins wherever it stands in the list; interleaved float is only remembered while
    // the search goes on. A list of S16, FLT, FLTP gives FLTP, and one with S16 alone gives NONE,
    // which open() reports as an error.
    AVSampleFormat found = AV_SAMPLE_FMT_NONE;
    for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f) {
        if (*f == AV_SAMPLE_FMT_FLTP) {
            return *f;
        }
        if (*f == AV_SAMPLE_FMT_FLT) {
            found = *f;
        }
    }
    return found;
}

}  // namespace

// Sets up container, encoder, stream and buffers first and creates the file on disk last, so
// unsupported settings or a missing encoder leave an existing file at `path` untouched. Each early
// return destroys `w`, and its smart pointers release whatever was built so far.
Result<std::unique_ptr<AudioFileWriter>> AudioFileWriter::open(const std::filesystem::path& path,
                                                               const Options& options) {
    // The limit of two channels is also relied on by write(), whose plane array has two entries.
    if (options.channels < 1 || options.channels > 2 || options.sampleRate <= 0 ||
        options.bitRate <= 0) {
        return fail(path, Reason::unsupportedAudioSettings);
    }
    std::unique_ptr<AudioFileWriter> w(new AudioFileWriter());
    w->path_ = path;
    w->channels_ = options.channels;

    AVFormatContext* fmt = nullptr;
    int rc = avformat_alloc_output_context2(&fmt, nullptr, nullptr, path.c_str());
    if (rc < 0 || fmt == nullptr) {
        return fail(path, Reason::noContainer, rc);
    }
    // Ownership moves to the writer here; `fmt` stays in use below as a plain alias.
    w->format_.reset(fmt);

    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (codec == nullptr) {
        return fail(path, Reason::noAacEncoder);
    }
    const AVSampleFormat sampleFormat = pickFloatFormat(codec);
    if (sampleFormat == AV_SAMPLE_FMT_NONE) {
        return fail(path, Reason::aacNoFloatSamples);
    }
    if (!supportsRate(codec, options.sampleRate)) {
        return fail(path, Reason::aacRateUnsupported, Error::Kind::other,
                    {std::to_string(options.sampleRate)});
    }

    w->codec_.reset(avcodec_alloc_context3(codec));
    if (!w->codec_) {
        return fail(path, Reason::outOfMemory, Error::Kind::noMemory);
    }
    AVCodecContext* c = w->codec_.get();
    c->sample_fmt = sampleFormat;
    c->sample_rate = options.sampleRate;
    c->bit_rate = options.bitRate;
    av_channel_layout_default(&c->ch_layout, options.channels);
    // One tick is one sample, so timestamps are running sample counts: frames of 1024 samples
    // start at 0, 1024, 2048.
    c->time_base = AVRational{1, options.sampleRate};
    // Containers such as MP4 keep the codec configuration in their header instead of in the
    // packets. The flag must be set before avcodec_open2(), which then produces that configuration
    // as extradata.
    if ((fmt->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if ((rc = avcodec_open2(c, codec, nullptr)) < 0) {
        return fail(path, Reason::aacEncoderOpen, rc);
    }
    // An encoder that takes frames of any length, or reports no length, is fed 1024 samples at a
    // time.
    const bool variable = (codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) != 0;
    w->frameSize_ = (variable || c->frame_size <= 0) ? 1024 : c->frame_size;

    w->stream_ = avformat_new_stream(fmt, nullptr);
    if (w->stream_ == nullptr) {
        return fail(path, Reason::outOfMemory, Error::Kind::noMemory);
    }
    w->stream_->time_base = c->time_base;
    // Has to follow avcodec_open2(), because the parameters copied include the extradata made
    // there.
    if ((rc = avcodec_parameters_from_context(w->stream_->codecpar, c)) < 0) {
        return fail(path, Reason::audioStreamSetup, rc);
    }

    // Four frames is only the starting capacity; av_audio_fifo_write() enlarges the FIFO when a
    // block does not fit.
    w->fifo_.reset(av_audio_fifo_alloc(sampleFormat, options.channels, w->frameSize_ * 4));
    w->frame_ = makeFrame();
    w->packet_ = makePacket();
    if (!w->fifo_ || !w->frame_ || !w->packet_) {
        return fail(path, Reason::outOfMemory, Error::Kind::noMemory);
    }
    // av_frame_get_buffer() sizes the buffer from format, layout and nb_samples, so all three are
    // set first. This one full-length frame is reused for all the audio.
    AVFrame* f = w->frame_.get();
    f->format = sampleFormat;
    f->sample_rate = options.sampleRate;
    f->nb_samples = w->frameSize_;
    if ((rc = av_channel_layout_copy(&f->ch_layout, &c->ch_layout)) < 0 ||
        (rc = av_frame_get_buffer(f, 0)) < 0) {
        return fail(path, Reason::outOfMemory, rc);
    }

    // Formats flagged AVFMT_NOFILE do their own output and must not be given an I/O context.
    if ((fmt->oformat->flags & AVFMT_NOFILE) == 0 &&
        (rc = avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) {
        return fail(path, Reason::fileCreate, rc);
    }
    if ((rc = avformat_write_header(fmt, nullptr)) < 0) {
        return fail(path, Reason::fileHeader, rc);
    }
    return w;
}

AudioFileWriter::~AudioFileWriter() = default;

Result<void> AudioFileWriter::write(std::span<const float> interleaved) {
    if (finished_) {
        return fail(path_, Reason::fileAlreadyFinished);
    }
    // Checked before anything is buffered, so a span ending in the middle of a frame is rejected
    // whole. An empty span passes and does nothing.
    if (interleaved.size() % static_cast<size_t>(channels_) != 0) {
        return fail(path_, Reason::partialSampleFrame);
    }
    const size_t frames = interleaved.size() / static_cast<size_t>(channels_);
    const bool planar = codec_->sample_fmt == AV_SAMPLE_FMT_FLTP;
    // Feed the FIFO in blocks so a long write needs only a small scratch buffer.
    constexpr size_t kBlock = 4096;
    // One run of kBlock floats per channel for the planar case; interleaved input goes to the FIFO
    // directly and needs no copy.
    std::vector<float> scratch(planar ? kBlock * static_cast<size_t>(channels_) : 0);
    for (size_t start = 0; start < frames; start += kBlock) {
        // 10000 frames are handled as 4096, 4096 and 1808.
        const size_t n = std::min(kBlock, frames - start);
        const float* src = interleaved.data() + start * static_cast<size_t>(channels_);
        void* planes[2] = {};
        if (planar) {
            for (int ch = 0; ch < channels_; ++ch) {
                float* dst = scratch.data() + static_cast<size_t>(ch) * kBlock;
                for (size_t i = 0; i < n; ++i) {
                    // Stereo L0 R0 L1 R1 becomes L0 L1 in the first plane and R0 R1 in the second,
                    // which starts kBlock floats further on.
                    dst[i] = src[i * static_cast<size_t>(channels_) + static_cast<size_t>(ch)];
                }
                planes[ch] = dst;
            }
        } else {
            planes[0] = const_cast<float*>(src);  // av_audio_fifo_write only reads
        }
        const int rc = av_audio_fifo_write(fifo_.get(), planes, static_cast<int>(n));
        if (rc < static_cast<int>(n)) {
            return fail(path_, Reason::sampleBuffering, rc < 0 ? rc : AVERROR(ENOMEM));
        }
        // Counts frames once they are buffered, so framesWritten() includes those still waiting in
        // the FIFO but not the silence added at the end.
        framesIn_ += static_cast<int64_t>(n);
        if (auto r = encodeFromFifo(false); !r) {
            return r;
        }
    }
    return {};
}

// Without flushAll only whole frames are taken and the remainder waits for more input: with a
// frame size of 1024, 5000 frames written give four encoded frames and leave 904 buffered. With
// flushAll that remainder is encoded too.
Result<void> AudioFileWriter::encodeFromFifo(bool flushAll) {
    const bool smallLast = (codec_->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) != 0;
    while (av_audio_fifo_size(fifo_.get()) >= frameSize_ ||
           (flushAll && av_audio_fifo_size(fifo_.get()) > 0)) {
        AVFrame* f = frame_.get();
        // The encoder may still hold a reference to the previous frame's buffer.
        int rc = av_frame_make_writable(f);
        if (rc < 0) {
            return fail(path_, Reason::outOfMemory, rc);
        }
        const int available = std::min(av_audio_fifo_size(fifo_.get()), frameSize_);
        rc = av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(f->data), available);
        if (rc < available) {
            return fail(path_, Reason::bufferedSamplesRead, rc < 0 ? rc : AVERROR_BUG);
        }
        int count = available;
        // An encoder without the small-last-frame capability needs full frames, so 904 remaining
        // samples are followed by 120 of silence.
        if (available < frameSize_ && !smallLast) {
            av_samples_set_silence(f->data, available, frameSize_ - available, channels_,
                                   codec_->sample_fmt);
            count = frameSize_;
        }
        f->nb_samples = count;
        f->pts = nextPts_;
        nextPts_ += count;
        if (auto r = sendFrame(f); !r) {
            return r;
        }
        // av_frame_make_writable() may allocate a new buffer sized by nb_samples, so the frame
        // must describe its full length again after a short one.
        f->nb_samples = frameSize_;
    }
    return {};
}

// Sends one frame (or the flush, with nullptr) and writes every packet that results.
Result<void> AudioFileWriter::sendFrame(AVFrame* frame) {
    int rc = avcodec_send_frame(codec_.get(), frame);
    if (rc < 0) {
        return fail(path_, Reason::encoderRefusedAudio, rc);
    }
    for (;;) {
        rc = avcodec_receive_packet(codec_.get(), packet_.get());
        // EAGAIN means the encoder wants more input, EOF that it is drained after the flush.
        // Reading until one of them leaves room for the next avcodec_send_frame().
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) {
            return {};
        }
        if (rc < 0) {
            return fail(path_, Reason::encoderFailed, rc);
        }
        // avformat_write_header() may have replaced the stream's time base with one of the muxer's
        // choosing, so timestamps are converted from the encoder's.
        av_packet_rescale_ts(packet_.get(), codec_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        // Takes over the packet's data and leaves the packet blank, ready for the next round
        // without an unref.
        rc = av_interleaved_write_frame(format_.get(), packet_.get());
        if (rc < 0) {
            return fail(path_, Reason::audioWrite, rc);
        }
    }
}

Result<void> AudioFileWriter::finish() {
    if (finished_) {
        return {};
    }
    // Set before the work, so the closing steps run at most once and write() is refused from here
    // on, even if a step fails. Only the first call reports such a failure.
    finished_ = true;
    if (auto r = encodeFromFifo(true); !r) {
        return r;
    }
    // The null frame puts the encoder into draining, after which it accepts no more audio; the
    // FIFO must be emptied before it, and the trailer must wait for the last packets.
    if (auto r = sendFrame(nullptr); !r) {
        return r;
    }
    const int rc = av_write_trailer(format_.get());
    if (rc < 0) {
        return fail(path_, Reason::fileFinish, rc);
    }
    if (format_->pb != nullptr && (format_->oformat->flags & AVFMT_NOFILE) == 0) {
        // Closing explicitly lets an error from the final flush to disk reach the caller.
        // avio_closep() also nulls `pb`, so the context is not closed a second time.
        if (const int closed = avio_closep(&format_->pb); closed < 0) {
            return fail(path_, Reason::fileClose, closed);
        }
    }
    return {};
}

}  // namespace sorvida::media
