// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/movie_fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "media/ffmpeg.h"

namespace sorvida::test {

namespace {

// Makes sample media through the ffmpeg command and reads movies back through the FFmpeg
// libraries. The makers build an argument string, quote the path for the shell and pass it to
// runFfmpeg. On the reading side openMovie yields a format context whose read position is shared
// by all passes over the file, so each pass seeks to the start first. probeMovie gathers stream
// facts and decoded sound, and centreLumas gives one brightness per picture, which can be matched
// with SteppedGreyFrames::lumaOf.
std::string quoted(const std::filesystem::path& p) {
    std::string out = "'";
    for (char c : p.string()) {
        // A single quote cannot be escaped inside single quotes, so the string is closed, an
        // escaped quote added and the string reopened: it's becomes 'it'\''s'.
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// Decodes every frame of one stream, calling `each` with it.
template <typename Each>
void decodeStream(AVFormatContext* fmt, AVStream* st, Each each) {
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    media::CodecContextPtr ctx(avcodec_alloc_context3(codec));
    // The stream's parameters, including any codec setup data, must be in the context before it is
    // opened.
    avcodec_parameters_to_context(ctx.get(), st->codecpar);
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0) {
        throw std::runtime_error("cannot open decoder");
    }
    media::PacketPtr pkt = media::makePacket();
    media::FramePtr frame = media::makeFrame();
    // An earlier pass over the same context may have read to the end; without this seek no packets
    // would follow.
    av_seek_frame(fmt, st->index, 0, AVSEEK_FLAG_BACKWARD);
    auto receive = [&] {
        // One packet may give no frame, one or several, so frames are taken until the decoder has
        // none ready. The frame is released after the call, so `each` must copy what it wants to
        // keep.
        while (avcodec_receive_frame(ctx.get(), frame.get()) == 0) {
            each(ctx.get(), frame.get());
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(fmt, pkt.get()) >= 0) {
        if (pkt->stream_index == st->index) {
            avcodec_send_packet(ctx.get(), pkt.get());
            receive();
        }
        av_packet_unref(pkt.get());
    }
    // A null packet tells the decoder that the input is over, and it hands out the frames it was
    // still holding back.
    avcodec_send_packet(ctx.get(), nullptr);
    receive();
}

media::InputFormatPtr openMovie(const std::filesystem::path& file) {
    AVFormatContext* raw = nullptr;
    // On failure avformat_open_input frees the context itself, so the smart pointer takes
    // ownership only after success.
    if (avformat_open_input(&raw, file.c_str(), nullptr, nullptr) < 0) {
        throw std::runtime_error("cannot open " + file.string());
    }
    media::InputFormatPtr fmt(raw);
    avformat_find_stream_info(raw, nullptr);
    return fmt;
}

// Walks the top-level boxes by their sizes without reading their contents. Whichever of the two
// boxes comes first decides; a file that ends before either gives false.
bool moovBeforeMdat(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::uint64_t at = 0;
    for (;;) {
        unsigned char head[16];
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(head), 8)) {
            return false;
        }
        // The size is big-endian and counts the box header too: 00 00 00 20 puts the next box 32
        // bytes on.
        std::uint64_t size =
            (std::uint64_t(head[0]) << 24) | (head[1] << 16) | (head[2] << 8) | head[3];
        std::string type(reinterpret_cast<char*>(head) + 4, 4);
        if (type == "moov") {
            return true;
        }
        if (type == "mdat") {
            return false;
        }
        // A size of 1 means that the real size is a 64-bit number right after the type.
        if (size == 1) {
            in.read(reinterpret_cast<char*>(head + 8), 8);
            size = 0;
            for (int i = 8; i < 16; ++i) {
                size = (size << 8) | head[i];
            }
        }
        // A box cannot be smaller than its header. Stopping here also keeps a size of 0 from
        // looping on the same box forever.
        if (size < 8) {
            return false;
        }
        at += size;
    }
}

}  // namespace

// The arguments go through the shell, so callers must quote paths and special characters
// themselves.
void runFfmpeg(const std::string& args) {
    std::string cmd = "ffmpeg -nostdin -hide_banner -loglevel error -y " + args;
    if (std::system(cmd.c_str()) != 0) {
        throw std::runtime_error("ffmpeg failed: " + cmd);
    }
}

void makeSteppedSong(const std::filesystem::path& file, double seconds) {
    // floor(t) + 1 picks the step: at t = 2.5 the factor is 3, giving 660 Hz. Each step completes
    // whole cycles in a second, so the wave is at zero where the pitch changes and does not jump.
    runFfmpeg("-f lavfi -i \"aevalsrc=0.5*sin(2*PI*220*(floor(t)+1)*t):s=44100:d=" +
              std::to_string(seconds) + "\" -ac 2 " + quoted(file));
}

void makeMovie(const std::filesystem::path& file, double seconds, bool withSound) {
    const std::string d = std::to_string(seconds);
    std::string args = "-f lavfi -i testsrc=size=160x120:rate=25:duration=" + d;
    if (withSound) {
        args += " -f lavfi -i sine=frequency=440:sample_rate=44100:duration=" + d + " -c:a aac";
    }
    // The format is named outright, so the file is an MP4 whatever its extension.
    runFfmpeg(args + " -c:v mpeg4 -f mp4 " + quoted(file));
}

void makePhoto(const std::filesystem::path& file, int width, int height, int orientation) {
    runFfmpeg("-f lavfi -i testsrc2=size=" + std::to_string(width) + "x" + std::to_string(height) +
              " -frames:v 1 -q:v 3 " + quoted(file));
    // Orientation 1 means upright as stored, so the file can stay as ffmpeg wrote it.
    if (orientation != 1) {
        // An EXIF block with the one tag, right after the start-of-image marker.
        std::ifstream in(file, std::ios::binary);
        std::string jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        // The length counts itself but not the marker: 2 + 6 for "Exif" and two zeros + 8 for the
        // TIFF header + 2 for the entry count + 12 for the entry + 4 for the next offset = 34.
        const unsigned char app1[] = {0xFF, 0xE1,
                                      0x00, 0x22,
                                      'E',  'x',
                                      'i',  'f',
                                      0,    0,  // APP1, length 34
                                      'M',  'M',
                                      0x00, 0x2A,
                                      0x00, 0x00,
                                      0x00, 0x08,  // big-endian TIFF, IFD at 8
                                      0x00, 0x01,  // one entry:
                                      0x01, 0x12,
                                      0x00, 0x03,
                                      0x00, 0x00,
                                      0x00, 0x01,  // Orientation, SHORT, 1
                                      0x00, static_cast<unsigned char>(orientation),
                                      0x00, 0x00,  // its value
                                      0x00, 0x00,
                                      0x00, 0x00};  // no next IFD
        // Offset 2 is just past the two-byte start marker. The length is passed explicitly because
        // the block contains zero bytes.
        jpeg.insert(2, reinterpret_cast<const char*>(app1), sizeof app1);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << jpeg;
    }
}

RenderJob tinyJob(double duration, MusicChoice music, double musicStart, Shape shape) {
    RenderJob job;
    Segment only;
    only.duration = duration;
    job.timeline.segments = {only};
    // The timeline must last as long as its only segment, so both take the same value.
    job.timeline.duration = duration;
    job.timeline.photosUsed = 1;
    job.music = std::move(music);
    job.musicStart = musicStart;
    job.shape = shape;
    job.fps = 30;
    return job;
}

void SteppedGreyFrames::frameYuv(int n, const YuvPlanes& out) {
    // Luma runs from 16 to 235 and so fits a byte. Neighbouring frames differ by at least 7, which
    // leaves room for coding loss; values repeat after 220 frames, so frame 220 looks like frame
    // 0.
    const auto luma = static_cast<std::uint8_t>(lumaOf(n));
    for (int y = 0; y < out.height; ++y) {
        std::memset(out.y + static_cast<std::ptrdiff_t>(y) * out.strideY, luma,
                    static_cast<std::size_t>(out.width));
    }
    // Chroma planes are half size, rounded up so that an odd last column is covered: width 5 needs
    // 3. The value 128 is neutral, hence grey.
    const int cw = (out.width + 1) / 2;
    for (int y = 0; y < (out.height + 1) / 2; ++y) {
        std::memset(out.u + static_cast<std::ptrdiff_t>(y) * out.strideU, 128,
                    static_cast<std::size_t>(cw));
        std::memset(out.v + static_cast<std::ptrdiff_t>(y) * out.strideV, 128,
                    static_cast<std::size_t>(cw));
    }
    ++framesDrawn;
}

double AudioInfo::rms(double from, double to) const {
    const auto a = static_cast<std::size_t>(std::max(0.0, from * sampleRate));
    // The range is clipped to the sound that exists; a range that is empty or wholly outside it
    // gives 0 below.
    const auto b = std::min(mono.size(), static_cast<std::size_t>(std::max(0.0, to * sampleRate)));
    if (b <= a) {
        return 0;
    }
    double sum = 0;
    for (std::size_t i = a; i < b; ++i) {
        sum += double(mono[i]) * mono[i];
    }
    return std::sqrt(sum / double(b - a));
}

double AudioInfo::pitch(double from, double to) const {
    const auto a = static_cast<std::size_t>(std::max(0.0, from * sampleRate));
    const auto b = std::min(mono.size(), static_cast<std::size_t>(std::max(0.0, to * sampleRate)));
    int crossings = 0;
    for (std::size_t i = a + 1; i < b; ++i) {
        // Zero counts as positive, so silence has no crossings. A cycle crosses twice: 880
        // crossings in one second give 440 Hz.
        if ((mono[i - 1] < 0) != (mono[i] < 0)) {
            ++crossings;
        }
    }
    return b > a ? crossings / 2.0 / (double(b - a) / sampleRate) : 0.0;
}

MovieInfo probeMovie(const std::filesystem::path& file) {
    media::InputFormatPtr fmt = openMovie(file);
    MovieInfo info;
    info.indexFirst = moovBeforeMdat(file);
    for (unsigned i = 0; i < fmt->nb_streams; ++i) {
        AVStream* st = fmt->streams[i];
        const AVCodecParameters* par = st->codecpar;
        // Only the first video stream and the first audio stream are described; an absent kind
        // leaves its optional empty.
        if (par->codec_type == AVMEDIA_TYPE_VIDEO && !info.video) {
            VideoInfo v;
            v.codec = avcodec_get_name(par->codec_id);
            v.profile = par->profile;
            v.width = par->width;
            v.height = par->height;
            v.fps = av_q2d(st->avg_frame_rate);
            v.primaries = par->color_primaries;
            v.transfer = par->color_trc;
            v.matrix = par->color_space;
            v.range = par->color_range;
            media::PacketPtr pkt = media::makePacket();
            av_seek_frame(fmt.get(), st->index, 0, AVSEEK_FLAG_BACKWARD);
            // Times and key flags are in the packets, so the pictures need no decoding here.
            while (av_read_frame(fmt.get(), pkt.get()) >= 0) {
                if (pkt->stream_index == st->index) {
                    const double t = double(pkt->pts) * av_q2d(st->time_base);
                    v.pts.push_back(t);
                    if (pkt->flags & AV_PKT_FLAG_KEY) {
                        v.keyframes.push_back(t);
                    }
                }
                av_packet_unref(pkt.get());
            }
            // Packets come in decoding order, which differs from presentation order when pictures
            // refer to later ones.
            std::sort(v.pts.begin(), v.pts.end());
            std::sort(v.keyframes.begin(), v.keyframes.end());
            info.video = std::move(v);
        } else if (par->codec_type == AVMEDIA_TYPE_AUDIO && !info.audio) {
            AudioInfo a;
            a.codec = avcodec_get_name(par->codec_id);
            a.sampleRate = par->sample_rate;
            a.channels = par->ch_layout.nb_channels;
            decodeStream(fmt.get(), st, [&](AVCodecContext* c, AVFrame* f) {
                // Planar or packed float; the encoder here writes planar.
                const int ch = c->ch_layout.nb_channels;
                const bool planar = av_sample_fmt_is_planar(c->sample_fmt);
                for (int s = 0; s < f->nb_samples; ++s) {
                    float sum = 0;
                    for (int k = 0; k < ch; ++k) {
                        // Planar sound has one plane per channel; packed sound has all channels in
                        // plane 0, with sample s of channel k at s × ch + k.
                        const float* p =
                            reinterpret_cast<const float*>(f->extended_data[planar ? k : 0]);
                        sum += planar ? p[s] : p[s * ch + k];
                    }
                    a.mono.push_back(sum / float(ch));
                }
            });
            // Decoders give whole frames; the track's duration says where the
            // sound ends, as a player honours it.
            if (st->duration != AV_NOPTS_VALUE && st->duration > 0) {
                // Converts the duration from time-base units to samples. For one second at 44100
                // Hz, 44 frames of 1024 samples decode to 45056, and the last 956 are cut.
                const auto samples = static_cast<std::size_t>(
                    std::llround(double(st->duration) * av_q2d(st->time_base) * a.sampleRate));
                if (samples < a.mono.size()) {
                    a.mono.resize(samples);
                }
            }
            info.audio = std::move(a);
        }
    }
    return info;
}

std::vector<int> centreLumas(const std::filesystem::path& file) {
    media::InputFormatPtr fmt = openMovie(file);
    std::vector<int> lumas;
    for (unsigned i = 0; i < fmt->nb_streams; ++i) {
        AVStream* st = fmt->streams[i];
        if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            decodeStream(fmt.get(), st, [&](AVCodecContext*, AVFrame* f) {
                // Rows are linesize bytes apart, which can be more than the width. For 160 × 120
                // this reads row 60, column 80 of the luma plane.
                lumas.push_back(f->data[0][(f->height / 2) * f->linesize[0] + f->width / 2]);
            });
            // Only the first video stream counts; a file without one gives an empty list.
            break;
        }
    }
    return lumas;
}

}  // namespace sorvida::test
