// The make's cost against its floor, for bench/make_vs_floor.sh.
//
//   make_bench plan  [--destination D] [--pace P] PHOTO...   the timeline: D X duration frames
//   make_bench make  OUT.mp4 [options] PHOTO...              the whole make (photos decoded,
//                                                            frames composed, encoded, muxed)
//   make_bench floor OUT.mp4 [options] PHOTO...              the same frames composed into
//                                                            memory first (not timed), then
//                                                            only the encoding run, timed
//   make_bench compose OUT [options] PHOTO...                every frame composed and converted,
//                                                            nothing encoded (OUT unused)
//   make_bench encoder                                       the make's H.264 settings as
//                                                            ffmpeg options, for comparisons
//                                                            at the same encoder settings
//
// Every run prints one line "<mode> frames=N seconds=S fps=F cpu=C" (C: CPU
// seconds of all threads, which a busy machine disturbs far less than the
// wall clock). The job is the
// app's: style "happy", no music at 110 bpm, the destination's shape, 30 fps.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/dispatch.h"
#include "base/files.h"
#include "media/movie_writer.h"
#include "media/process.h"
#include "model/project.h"
#include "render/encoder.h"
#include "render/image_ops.h"
#include "render/renderer.h"
#include "timeline/render_job.h"

namespace {

using namespace sorvida;
using Clock = std::chrono::steady_clock;

struct Args {
    std::string mode;
    std::string out;
    Destination destination = Destination::whatsappStatus;
    Pace pace = Pace::normal;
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
    if (a.mode != "plan") {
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
        photos.push_back(Photo{makeUUID(), p, std::nullopt, ""});
    }
    project.setPhotos(std::move(photos));
    project.setStyle(Style::named("happy"));
    project.setMusicMode(MusicMode::none);
    project.setDestination(a.destination);
    project.setPace(a.pace);
    return project.renderJob();
}

// Frames held in memory, handed to the encoder with one copy each.
class MemoryFrames final : public FrameSource {
  public:
    MemoryFrames(const RenderJob& job, int count) {
        Renderer renderer(job);
        renderer.beginRender();
        const PixelSize size = pixelSize(job.shape);
        w_ = size.width;
        h_ = size.height;
        cw_ = (w_ + 1) / 2;
        ch_ = (h_ + 1) / 2;
        const std::size_t bytes = static_cast<std::size_t>(w_) * h_ + 2u * cw_ * ch_;
        frames_.resize(static_cast<std::size_t>(count));
        for (int n = 0; n < count; ++n) {
            std::vector<std::uint8_t>& f = frames_[static_cast<std::size_t>(n)];
            f.resize(bytes);
            const Image& img = renderer.frameAt(static_cast<double>(n) / job.fps);
            std::uint8_t* y = f.data();
            std::uint8_t* u = y + static_cast<std::size_t>(w_) * h_;
            std::uint8_t* v = u + static_cast<std::size_t>(cw_) * ch_;
            convertToYuv420(renderer.context(), img, y, w_, u, cw_, v, cw_);
        }
    }

    void frameYuv(int n, const YuvPlanes& out) override {
        const std::uint8_t* y = frames_[static_cast<std::size_t>(n)].data();
        const std::uint8_t* u = y + static_cast<std::size_t>(w_) * h_;
        const std::uint8_t* v = u + static_cast<std::size_t>(cw_) * ch_;
        copyPlane(y, w_, out.y, out.strideY, w_, h_);
        copyPlane(u, cw_, out.u, out.strideU, cw_, ch_);
        copyPlane(v, cw_, out.v, out.strideV, cw_, ch_);
    }

  private:
    static void copyPlane(const std::uint8_t* src, int srcStride, std::uint8_t* dst, int dstStride,
                          int width, int height) {
        for (int r = 0; r < height; ++r) {
            std::memcpy(dst + static_cast<std::ptrdiff_t>(r) * dstStride,
                        src + static_cast<std::ptrdiff_t>(r) * srcStride,
                        static_cast<std::size_t>(width));
        }
    }
    int w_ = 0, h_ = 0, cw_ = 0, ch_ = 0;
    std::vector<std::vector<std::uint8_t>> frames_;
};

}  // namespace

// The make's H.264 settings (30 fps, the make's bit rate) as ffmpeg's
// libx264 options.
void printEncoderOptions() {
    const media::H264Tuning t = media::h264Tuning();
    const double rate = static_cast<double>(media::VideoSettings{}.bitRate);
    std::printf(
        "-c:v libx264 -preset %s -threads %d -x264-params %s -profile:v high -b:v %.0f "
        "-maxrate %.0f -bufsize %.0f -g 60\n",
        t.preset, t.threads, t.x264Params, rate, rate * t.maxRateFactor, rate * t.bufferFactor);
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
            "usage: make_bench encoder | plan|make|floor|compose [OUT.mp4] [--destination D] "
            "[--pace P] PHOTO...\n");
        return 2;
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
    std::function<void(double)> quiet = [](double) {};
    Result<void> result;
    double seconds = 0;
    double cpu = 0;
    if (args->mode == "make") {
        const auto t0 = Clock::now();
        const double c0 = cpuSeconds();
        result = renderMovie(*job, args->out, quiet);
        seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        cpu = cpuSeconds() - c0;
    } else if (args->mode == "floor") {
        const auto c0 = Clock::now();
        MemoryFrames memory(*job, frames);
        const double compose = std::chrono::duration<double>(Clock::now() - c0).count();
        std::fprintf(stderr, "compose alone: %.3f s, %.1f ms per frame\n", compose,
                     1000 * compose / frames);
        const auto t0 = Clock::now();
        const double cpu0 = cpuSeconds();
        result = encodeMovie(*job, memory, args->out, quiet);
        seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        cpu = cpuSeconds() - cpu0;
    } else if (args->mode == "compose") {
        // Composition alone, into one reused buffer: what the make asks of
        // the compositor besides the encoder.
        const auto t0 = Clock::now();
        const double c0 = cpuSeconds();
        Renderer renderer(*job);
        const PixelSize size = pixelSize(job->shape);
        const int cw = (size.width + 1) / 2, ch = (size.height + 1) / 2;
        std::vector<std::uint8_t> yuv(static_cast<std::size_t>(size.width) * size.height +
                                      2u * cw * ch);
        std::uint8_t* y = yuv.data();
        std::uint8_t* u = y + static_cast<std::size_t>(size.width) * size.height;
        std::uint8_t* v = u + static_cast<std::size_t>(cw) * ch;
        for (int n = 0; n < frames; ++n) {
            const Image& img = renderer.frameAt(static_cast<double>(n) / job->fps);
            convertToYuv420(renderer.context(), img, y, size.width, u, cw, v, cw);
        }
        seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        cpu = cpuSeconds() - c0;
    } else {
        std::fprintf(stderr, "make_bench: unknown mode %s\n", args->mode.c_str());
        return 2;
    }
    if (!result) {
        std::fprintf(stderr, "make_bench: %s\n", sorvida::describe(result.error()).c_str());
        return 1;
    }
    std::printf("%s frames=%d seconds=%.3f fps=%.1f cpu=%.3f\n", args->mode.c_str(), frames,
                seconds, frames / seconds, cpu);
    return 0;
}
