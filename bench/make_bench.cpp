// SPDX-License-Identifier: GPL-3.0-or-later
// The make's cost against its floor, for bench/make_vs_floor.sh.
//
//   make_bench plan  [--destination D] [--pace P] PHOTO...   the timeline: D X duration frames
//   make_bench make  OUT.mp4 [options] PHOTO...              the whole make (photos decoded,
//                                                            frames composed, encoded, muxed)
//   make_bench floor OUT.mp4 [options] PHOTO...              the same frames composed into
//                                                            memory first (not timed), then
//                                                            the encoder alone, timed: at
//                                                            x264's own threading ("floor",
//                                                            into OUT) and at the make's
//                                                            ("floor-make", OUT.make.mp4)
//   make_bench compose OUT|- [options] PHOTO...              every frame composed and converted,
//                                                            nothing encoded; the raw yuv420p
//                                                            frames written to OUT (a lossless
//                                                            reference), or nowhere for -
//   make_bench start [options] PHOTO...                      the make's start alone: the
//                                                            renderer made, the first photo
//                                                            prepared, the first frame made
//   make_bench preview-frame [options] PHOTO...              one frame of a preview (at most
//              [--transition K] [--effect E]                 540 wide, as a preview draws it)
//                                                            composed, over and over through
//                                                            the first transition, every one
//                                                            set to K and the effect E
//                                                            (default bars and film, the
//                                                            heaviest pair at that size); the
//                                                            milliseconds per frame on 8
//                                                            threads, after a warm-up round
//   make_bench intake PHOTO...                               the window's intake of one pick
//                                                            (copies and thumbnails, on the
//                                                            program's worker group) until its
//                                                            photos are in the project
//   make_bench cli-start OUT.mp4 PHOTO...                    the command line's make as it
//                                                            starts: photos taken in as it
//                                                            takes them in (no thumbnails),
//                                                            the make started at once; timed
//                                                            to its first frame composed and
//                                                            handed to the encoder (first=)
//                                                            and to its first 15 (first15=),
//                                                            then stopped
//   make_bench encoder                                       the make's H.264 preset and rates
//                                                            as ffmpeg options; on a second
//                                                            line its threading options
//
// Options: --destination D, --pace P, --effect E (every mode; a preview frame
// defaults to film, the others to the style's own), --transition K (a
// preview frame).
//
// Every run prints one line "<mode> frames=N seconds=S fps=F cpu=C" (C: CPU
// seconds of all threads, which a busy machine disturbs far less than the
// wall clock); a make adds first15=F, the seconds until its first 15 frames
// were encoded (what its start costs). The job is the app's: style "happy"
// (its effect vivid, or --effect E), no music at 110 bpm, the destination's
// shape, 30 fps. A preview frame
// prints "preview-frame WxH frames=N median_ms=M p10_ms=A p90_ms=B min_ms=C
// max_ms=D" instead.

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "cli/english.h"
#include "base/dispatch.h"
#include "base/files.h"
#include "media/movie_writer.h"
#include "media/process.h"
#include "model/project.h"
#include "movie/encoder.h"
#include "pixels/image_ops.h"
#include "compose/renderer.h"
#include "timeline/render_job.h"

namespace {

using namespace sorvida;
using Clock = std::chrono::steady_clock;

struct Args {
    std::string mode;
    std::string out;
    Destination destination = Destination::whatsappStatus;
    Pace pace = Pace::normal;
    TransitionKind transition = TransitionKind::bars;
    std::optional<VideoEffect> effect;  // the style's own unless given
    std::vector<std::filesystem::path> photos;
};

// CPU seconds of the whole process so far, every thread.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

std::optional<Args> parse(int argc, char** argv) {
    if (argc < 3) {
        return std::nullopt;
    }
    Args a;
    a.mode = argv[1];
    int i = 2;
    if (a.mode != "plan" && a.mode != "start" && a.mode != "preview-frame" && a.mode != "intake") {
        a.out = argv[i++];
    }
    for (; i < argc; ++i) {
        const std::string s = argv[i];
        if (s == "--destination" && i + 1 < argc) {
            auto d = destinationFromRaw(argv[++i]);
            if (!d) {
                return std::nullopt;
            }
            a.destination = *d;
        } else if (s == "--pace" && i + 1 < argc) {
            const std::string p = argv[++i];
            a.pace = p == "faster" ? Pace::faster : p == "slower" ? Pace::slower : Pace::normal;
        } else if (s == "--transition" && i + 1 < argc) {
            auto k = transitionKindFromRaw(argv[++i]);
            if (!k) return std::nullopt;
            a.transition = *k;
        } else if (s == "--effect" && i + 1 < argc) {
            auto e = videoEffectFromRaw(argv[++i]);
            if (!e) return std::nullopt;
            a.effect = *e;
        } else {
            a.photos.emplace_back(s);
        }
    }
    return a;
}

std::optional<RenderJob> jobFor(const Args& a) {
    EventLoop loop;
    Project project(loop, {});
    std::vector<Photo> photos;
    for (const auto& p : a.photos) {
        photos.push_back(Photo{makeUUID(), p, nullptr, ""});
    }
    project.setPhotos(std::move(photos));
    project.setStyle(Style::named("happy"));
    project.setEffect(a.effect);
    project.setMusicMode(MusicMode::none);
    project.setDestination(a.destination);
    project.setPace(a.pace);
    return project.renderJob();
}

// One yuv420p picture packed as raw yuv420p files hold it: the three
// planes one after another, without padding.
class PackedYuv {
  public:
    explicit PackedYuv(PixelSize size)
        : bytes_(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) +
                 2 * chromaBytes(size)) {
        const int cw = (size.width + 1) / 2;
        std::uint8_t* y = bytes_.data();
        std::uint8_t* u = y + static_cast<std::size_t>(size.width) * size.height;
        planes_ = {y, u, u + chromaBytes(size), size.width, cw, cw, size.width, size.height};
    }
    // The planes point into bytes_, whose storage a move keeps.
    PackedYuv(PackedYuv&&) = default;
    PackedYuv(const PackedYuv&) = delete;
    PackedYuv& operator=(const PackedYuv&) = delete;

    // Written through by whoever makes the picture.
    const YuvPlanes& planes() { return planes_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    // Into an encoder's frame: the one copy any encoder's caller makes.
    void copyInto(AVFrame& out) const {
        const int cw = planes_.strideU, ch = (planes_.height + 1) / 2;
        copyPlane(planes_.y, planes_.width, out.data[0], out.linesize[0], planes_.width,
                  planes_.height);
        copyPlane(planes_.u, cw, out.data[1], out.linesize[1], cw, ch);
        copyPlane(planes_.v, cw, out.data[2], out.linesize[2], cw, ch);
    }

  private:
    static std::size_t chromaBytes(PixelSize size) {
        return static_cast<std::size_t>((size.width + 1) / 2) *
               static_cast<std::size_t>((size.height + 1) / 2);
    }
    static void copyPlane(const std::uint8_t* src, int srcStride, std::uint8_t* dst, int dstStride,
                          int width, int height) {
        for (int r = 0; r < height; ++r) {
            std::memcpy(dst + static_cast<std::ptrdiff_t>(r) * dstStride,
                        src + static_cast<std::ptrdiff_t>(r) * srcStride,
                        static_cast<std::size_t>(width));
        }
    }
    std::vector<std::uint8_t> bytes_;
    YuvPlanes planes_;
};

// The composed frames of a whole video as yuv420p, held in memory.
class MemoryFrames {
  public:
    MemoryFrames(const RenderJob& job, int count) {
        Renderer renderer(job);
        renderer.beginRender();
        frames_.reserve(static_cast<std::size_t>(count));
        for (int n = 0; n < count; ++n) {
            frames_.emplace_back(pixelSize(job.shape));
            renderer.frameYuvAt(static_cast<double>(n) / job.fps, frames_.back().planes());
        }
    }

    int count() const { return static_cast<int>(frames_.size()); }
    const PackedYuv& frame(int n) const { return frames_[static_cast<std::size_t>(n)]; }

  private:
    std::vector<PackedYuv> frames_;
};

// x264 at its own threading (what ffmpeg's libx264 does unless told
// otherwise), at the make's preset and rates.
media::H264Tuning defaultThreading() {
    media::H264Tuning t = media::h264Tuning();
    t.threads = 0;
    t.x264Params = "";
    return t;
}

// The encoder alone: every frame from memory through one MP4 writer with
// `tuning`, nothing else running. Wall and CPU seconds.
struct Timing {
    double seconds = 0;
    double cpu = 0;
};
Result<Timing> encodeAlone(const RenderJob& job, const MemoryFrames& frames, const std::string& out,
                           const media::H264Tuning& tuning) {
    const PixelSize size = pixelSize(job.shape);
    media::VideoSettings video{size.width, size.height, job.fps};
    video.tuning = tuning;
    const auto t0 = Clock::now();
    const double c0 = cpuSeconds();
    Result<std::unique_ptr<media::MovieWriter>> writer =
        media::MovieWriter::create(out, video, std::nullopt);
    if (!writer) return std::move(writer).error();
    if (Result<void> r = (*writer)->start(); !r) return std::move(r).error();
    media::FramePtr f = (*writer)->makeVideoFrame();
    for (int n = 0; n < frames.count(); ++n) {
        if (av_frame_make_writable(f.get()) < 0) return outOfMemory();
        frames.frame(n).copyInto(*f);
        f->pts = n;
        if (Result<void> r = (*writer)->writeVideo(*f); !r) return std::move(r).error();
    }
    if (Result<void> r = (*writer)->finish(); !r) return std::move(r).error();
    return Timing{std::chrono::duration<double>(Clock::now() - t0).count(), cpuSeconds() - c0};
}

}  // namespace

// The make's H.264 preset and rates (30 fps) as ffmpeg's libx264 options,
// then on a line of its own the make's threading as options (empty when the
// make leaves threading to x264).
void printEncoderOptions() {
    const media::H264Tuning t = media::h264Tuning();
    const double rate = static_cast<double>(media::VideoSettings{}.bitRate);
    std::printf(
        "-c:v libx264 -preset %s -profile:v high -b:v %.0f -maxrate %.0f -bufsize %.0f -g 60\n",
        t.preset, rate, rate * t.maxRateFactor, rate * t.bufferFactor);
    std::string threading;
    if (t.threads != 0) threading += "-threads " + std::to_string(t.threads);
    if (*t.x264Params != '\0') threading += std::string(" -x264-params ") + t.x264Params;
    std::printf("%s\n", threading.c_str());
}

void printTiming(const char* mode, int frames, const Timing& t) {
    std::printf("%s frames=%d seconds=%.3f fps=%.1f cpu=%.3f\n", mode, frames, t.seconds,
                frames / t.seconds, t.cpu);
}

// Every frame composed (and converted to yuv420p) into one reused buffer:
// what the make asks of the compositor besides the encoder. The frames are
// appended to `rawOut` when it is named (a lossless reference for SSIM).
Result<Timing> composeAlone(const RenderJob& job, int frames, const std::string& rawOut) {
    std::FILE* raw = rawOut.empty() ? nullptr : std::fopen(rawOut.c_str(), "wb");
    if (!rawOut.empty() && raw == nullptr) return systemError(errno, rawOut);
    const auto t0 = Clock::now();
    const double c0 = cpuSeconds();
    Renderer renderer(job);
    // As in a make: CPU seconds of work, not of waiting.
    renderer.context().pool().setSpinning(false);
    PackedYuv yuv(pixelSize(job.shape));
    const std::vector<std::uint8_t>& bytes = yuv.bytes();
    bool written = true;
    for (int n = 0; n < frames; ++n) {
        renderer.frameYuvAt(static_cast<double>(n) / job.fps, yuv.planes());
        if (raw != nullptr)
            written &= std::fwrite(bytes.data(), 1, bytes.size(), raw) == bytes.size();
    }
    Timing t{std::chrono::duration<double>(Clock::now() - t0).count(), cpuSeconds() - c0};
    if (raw != nullptr) written &= std::fclose(raw) == 0;
    if (!written) return systemError(errno, rawOut);
    return t;
}

// A preview's frame: the first transition (made `kind`) composed at the
// preview's size frame after frame, kRounds times, the first round a warm-up
// (photos prepared, scratch pictures and noise made) left out of the figures.
int previewFrames(RenderJob job, TransitionKind kind, VideoEffect effect) {
    constexpr int kRounds = 41;
    Timeline& tl = job.timeline;
    if (tl.segments.size() < 2 || !(tl.segments[0].transitionLength > 0)) {
        std::fprintf(stderr, "make_bench: the first photo has no transition to time\n");
        return 1;
    }
    for (Segment& s : tl.segments) {
        if (s.transitionOut && s.transitionLength > 0) s.transitionOut = kind;
    }
    job.effect = effect;
    // Within the first transition: from its start to the second photo's own time.
    const double from = tl.segments[0].duration - tl.segments[0].transitionLength;
    std::vector<double> times;
    for (int n = static_cast<int>(std::ceil(from * job.fps));; ++n) {
        const double t = static_cast<double>(n) / job.fps;
        if (!tl.frameAt(t).incoming) {
            if (t > from) break;
            continue;
        }
        times.push_back(t);
    }
    ThreadPool pool(8);
    const PixelSize size = reducedFrameSize(job.shape, 540);
    Renderer renderer(job, &pool, size);
    std::vector<double> ms;
    for (int round = 0; round < kRounds; ++round) {
        for (double t : times) {
            const auto t0 = Clock::now();
            renderer.frameAt(t);
            const double took =
                std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (round > 0) ms.push_back(took);
        }
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[static_cast<std::size_t>(q * (ms.size() - 1))]; };
    std::printf(
        "preview-frame %dx%d %s+%s frames=%zu median_ms=%.3f p10_ms=%.3f p90_ms=%.3f min_ms=%.3f "
        "max_ms=%.3f\n",
        size.width, size.height, std::string(rawValue(kind)).c_str(),
        std::string(rawValue(effect)).c_str(), ms.size(), at(0.5), at(0.1), at(0.9), ms.front(),
        ms.back());
    return 0;
}

int main(int argc, char** argv) {
    // The process as sorvida-cli sets it up: a make's malloc tuning included.
    initProcess({.cleanUpOnSignals = false});
    if (argc == 2 && std::strcmp(argv[1], "encoder") == 0) {
        printEncoderOptions();
        return 0;
    }
    std::optional<Args> args = parse(argc, argv);
    if (!args || args->photos.empty()) {
        std::fprintf(
            stderr,
            "usage: make_bench encoder | plan|start|make|floor|compose|preview-frame [OUT] "
            "[--destination D] [--pace P] [--transition K] [--effect E] PHOTO...\n");
        return 2;
    }
    if (args->mode == "cli-start") {
        // As sorvida-cli make: the pick taken in unshown, the choices of the
        // benchmark's job, the make started at once.
        ProgramWorkers workers;
        EventLoop loop;
        const auto t0 = Clock::now();
        Project project(loop, {});
        project.load(args->photos, {}, Project::LoadMode::unshown);
        project.setStyle(Style::named("happy"));
        project.setMusicMode(MusicMode::none);
        double first = 0, first15 = 0;
        const std::optional<RenderJob> job = project.renderJob();
        const double frames = job ? frameCount(job->fps, job->timeline.duration) : 1;
        project.setObserver([&](Project::Field f) {
            if (f != Project::Field::progress || !project.progress() || *project.progress() <= 0) {
                return;
            }
            const double at = std::chrono::duration<double>(Clock::now() - t0).count();
            if (first == 0) first = at;
            if (first15 == 0 && *project.progress() * frames >= 15 - 1e-6) {
                first15 = at;
                project.cancelMake();
            }
        });
        bool made = false;
        project.make([&] { made = true; }, std::filesystem::path(args->out));
        loop.runUntil([&] { return made && !project.loading(); });
        if (first15 == 0) {
            std::fprintf(stderr, "make_bench: %s\n",
                         (project.error() ? describe(*project.error()) : std::string("no progress"))
                             .c_str());
            return 1;
        }
        std::printf("cli-start photos=%zu first=%.3f first15=%.3f\n", project.photos().size(),
                    first, first15);
        return 0;
    }
    if (args->mode == "intake") {
        // The app's intake of one pick: copies and thumbnails, until the
        // photos are in the project.
        ProgramWorkers workers;
        EventLoop loop;
        Project project(loop, {});
        const auto t0 = Clock::now();
        const double c0 = cpuSeconds();
        bool in = false;
        project.load(args->photos, [&] { in = true; });
        loop.runUntil([&] { return in; });
        const Timing t{std::chrono::duration<double>(Clock::now() - t0).count(), cpuSeconds() - c0};
        if (project.error()) {
            std::fprintf(stderr, "make_bench: %s\n", describe(*project.error()).c_str());
            return 1;
        }
        std::size_t thumbs = 0;
        for (const Photo& p : project.photos()) thumbs += p.thumb ? 1 : 0;
        std::printf("intake photos=%zu thumbnails=%zu seconds=%.3f cpu=%.3f\n",
                    project.photos().size(), thumbs, t.seconds, t.cpu);
        return 0;
    }
    std::optional<RenderJob> job = jobFor(*args);
    if (!job) {
        std::fprintf(stderr, "make_bench: the timeline has a problem (too many photos?)\n");
        return 1;
    }
    const int frames = frameCount(job->fps, job->timeline.duration);
    if (args->mode == "plan") {
        const Timeline& tl = job->timeline;
        const double d = tl.segments.size() > 1 ? tl.segments[1].start : tl.duration - 1.0;
        std::printf("%.6f %.6f %.6f %d\n", d, tl.segments.front().transitionLength, tl.duration,
                    frames);
        return 0;
    }
    auto failed = [](const Error& e) {
        std::fprintf(stderr, "make_bench: %s\n", sorvida::describe(e).c_str());
        return 1;
    };
    if (args->mode == "make") {
        const auto t0 = Clock::now();
        const double c0 = cpuSeconds();
        // How long the start takes (the first photo prepared, the first
        // frames composed and encoded): when the first progress comes.
        double firstProgress = 0;
        std::function<void(double)> progress = [&](double) {
            if (firstProgress == 0)
                firstProgress = std::chrono::duration<double>(Clock::now() - t0).count();
        };
        if (Result<std::filesystem::path> made = renderMovie(*job, args->out, progress); !made) {
            return failed(made.error());
        }
        const Timing t{std::chrono::duration<double>(Clock::now() - t0).count(), cpuSeconds() - c0};
        std::printf("make frames=%d seconds=%.3f fps=%.1f cpu=%.3f first15=%.3f\n", frames,
                    t.seconds, frames / t.seconds, t.cpu, firstProgress);
    } else if (args->mode == "floor") {
        // Composed beforehand, not timed; then the encoder alone, at x264's
        // own threading and at the make's (into OUT and OUT.make.mp4).
        const MemoryFrames memory(*job, frames);
        for (const auto& [mode, tuning, out] :
             {std::tuple{"floor", defaultThreading(), args->out},
              std::tuple{"floor-make", media::h264Tuning(), args->out + ".make.mp4"}}) {
            Result<Timing> t = encodeAlone(*job, memory, out, tuning);
            if (!t) return failed(t.error());
            printTiming(mode, frames, *t);
        }
    } else if (args->mode == "start") {
        // What a make does before its first frame can be encoded.
        const auto t0 = Clock::now();
        const double c0 = cpuSeconds();
        Renderer renderer(*job);
        renderer.prepared(0);
        const double prepared = std::chrono::duration<double>(Clock::now() - t0).count();
        PackedYuv yuv(pixelSize(job->shape));
        renderer.frameYuvAt(0, yuv.planes());
        std::printf("start frames=1 seconds=%.3f cpu=%.3f prepared=%.3f\n",
                    std::chrono::duration<double>(Clock::now() - t0).count(), cpuSeconds() - c0,
                    prepared);
    } else if (args->mode == "preview-frame") {
        return previewFrames(*job, args->transition, args->effect.value_or(VideoEffect::film));
    } else if (args->mode == "compose") {
        Result<Timing> t = composeAlone(*job, frames, args->out == "-" ? "" : args->out);
        if (!t) return failed(t.error());
        printTiming("compose", frames, *t);
    } else {
        std::fprintf(stderr, "make_bench: unknown mode %s\n", args->mode.c_str());
        return 2;
    }
    return 0;
}
