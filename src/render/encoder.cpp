#include "render/encoder.h"

#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "base/output_file.h"
#include "media/movie_writer.h"
#include "render/sound_track.h"

namespace sorvida {

namespace {

constexpr int kProgressEvery = 15;
// Sound is encoded this far ahead of the pictures, so the muxer interleaves
// both streams closely without holding much of either.
constexpr double kSoundLead = 0.25;
constexpr std::size_t kSoundChunk = 4096;

// The frames between the composer and the encoder: a fixed set of buffers
// passed back and forth, so memory does not grow with the video's length.
class FramePipe {
public:
    explicit FramePipe(std::vector<AVFrame*> frames) : free_(frames.begin(), frames.end()) {}

    // Composer side: a frame to draw into, or null once the pipe is closed.
    AVFrame* takeFree() { return take(free_); }
    void putReady(AVFrame* f) { put(ready_, f); }
    // Encoder side.
    AVFrame* takeReady() { return take(ready_); }
    void putFree(AVFrame* f) { put(free_, f); }

    void close() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        changed_.notify_all();
    }

private:
    AVFrame* take(std::deque<AVFrame*>& q) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return closed_ || !q.empty(); });
        if (closed_) {
            return nullptr;
        }
        AVFrame* f = q.front();
        q.pop_front();
        return f;
    }
    void put(std::deque<AVFrame*>& q, AVFrame* f) {
        {
            std::lock_guard lock(mutex_);
            q.push_back(f);
        }
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<AVFrame*> free_;
    std::deque<AVFrame*> ready_;
    bool closed_ = false;
};

bool isStorageError(int code) {
    for (int e : {ENOSPC, EDQUOT, EACCES, EPERM, EROFS, EIO, EFBIG, ENOENT, ENOTDIR, EISDIR}) {
        if (code == AVERROR(e)) {
            return true;
        }
    }
    return false;
}

// The message of a writer failure: what the system says about the storage
// when it is about the storage (a full disk, a folder not writable), or the
// run's own words for where it stopped.
std::string describe(const media::WriteFailure& f, const std::string& fallback) {
    if (isStorageError(f.code)) {
        return media::errorText(f.code);
    }
    // The H.264 encoder reports its failures as an external library's; with
    // the settings fixed by us, what it cannot do is allocate.
    if (f.code == AVERROR(ENOMEM) || f.code == AVERROR_EXTERNAL) {
        return RenderError::noMemory().message;
    }
    return fallback;
}

Error fail(const RenderError& e) { return Error{e.errorDescription()}; }

YuvPlanes planesOf(AVFrame& f) {
    return {f.data[0],     f.data[1],     f.data[2], f.linesize[0],
            f.linesize[1], f.linesize[2], f.width,   f.height};
}

}  // namespace

int frameCount(int fps, double duration) {
    if (fps <= 0 || !(duration > 0)) {
        return 0;
    }
    return static_cast<int>(std::ceil(static_cast<double>(fps) * duration));
}

Result<void> encodeMovie(const RenderJob& job, FrameSource& frames,
                         const std::filesystem::path& url,
                         const std::function<void(double)>& progress, std::stop_token stop) {
    const PixelSize size = pixelSize(job.shape);
    const int fps = job.fps > 0 ? job.fps : 30;
    const double duration = job.timeline.duration;
    const int total = frameCount(fps, duration);

    // The sound first in thought, the writer first in deed: an unwritable
    // place is reported before a source without sound.
    std::optional<std::filesystem::path> soundFile = audioSource(job.music);

    // A place that is not a file is refused before any work is spent.
    if (Result<void> fits = checkOutput(url, {}); !fits) {
        return fail(RenderError::writer(fits.error().message));
    }
    OutputFile partial(url);
    media::VideoSettings video{size.width, size.height, fps};  // the make's bit rate

    std::unique_ptr<SoundTrack> sound;
    std::optional<SoundTrack::OpenError> soundError;
    if (soundFile) {
        const MusicChoice::File* own = job.music.asFile();
        auto opened = SoundTrack::open(*soundFile, job.musicStart, duration,
                                       own ? own->shownName() : std::string());
        if (auto* track = std::get_if<std::unique_ptr<SoundTrack>>(&opened)) {
            sound = std::move(*track);
            if (sound->totalSamples() == 0) {
                sound.reset();  // nothing to hear: a sound track of no length is left out
            }
        } else {
            soundError = std::get<SoundTrack::OpenError>(opened);
        }
    }
    std::optional<media::AudioSettings> audio;
    if (sound) {
        audio = media::AudioSettings{SoundTrack::kSampleRate, 160'000};
    }

    if (!partial.made()) {
        return fail(RenderError::writer("could not write to “" + url.parent_path().string() +
                                        "” (" + partial.made().error().message + ")"));
    }
    auto created = media::MovieWriter::create(partial.writePath(), video, audio);
    if (auto* f = std::get_if<media::WriteFailure>(&created)) {
        if (f->stage == media::WriteFailure::Stage::create) {
            const std::string folder = url.parent_path().string();
            std::string message = "could not write to “" + folder + "”";
            if (f->code < 0) {
                message += " (" + media::errorText(f->code) + ")";
            }
            return fail(RenderError::writer(message));
        }
        return fail(RenderError::writer(describe(*f, "could not start")));
    }
    std::unique_ptr<media::MovieWriter> writer =
        std::move(std::get<std::unique_ptr<media::MovieWriter>>(created));

    if (soundError) {
        if (soundError->kind == SoundTrack::Failure::noAudio) {
            return fail(RenderError::noSound());
        }
        return Error{soundError->message};
    }

    if (auto f = writer->start()) {
        return fail(RenderError::writer(describe(*f, "could not start")));
    }

    // The frames in flight, allocated once for the whole run.
    std::vector<media::FramePtr> buffers;
    std::vector<AVFrame*> slots;
    for (int i = 0; i < kFramesInFlight; ++i) {
        buffers.push_back(writer->makeVideoFrame());
        if (!buffers.back()) {
            return fail(RenderError::noMemory());  // frame buffers are all it allocates
        }
        slots.push_back(buffers.back().get());
    }
    FramePipe pipe(slots);

    // Set by the composer when memory ran out, before it hands over the null
    // frame that stops the encoder; read after that hand-over.
    bool composerOutOfMemory = false;
    std::jthread composer([&] {
        try {
            for (int n = 0; n < total; ++n) {
                AVFrame* f = pipe.takeFree();
                if (f == nullptr) {
                    return;  // the encoder stopped
                }
                // The encoder copies a frame when it takes it; this only
                // reallocates if a reference were still held elsewhere.
                if (av_frame_make_writable(f) < 0) {
                    pipe.putReady(nullptr);
                    return;
                }
                frames.frameYuv(n, planesOf(*f));
                f->pts = n;
                pipe.putReady(f);
            }
        } catch (const std::bad_alloc&) {
            composerOutOfMemory = true;
            pipe.putReady(nullptr);
        } catch (const std::system_error&) {
            // A worker thread that could not start: the same shortage.
            composerOutOfMemory = true;
            pipe.putReady(nullptr);
        }
    });
    // Whatever happens below, the composer is released before it is joined.
    struct Closer {
        FramePipe& pipe;
        ~Closer() { pipe.close(); }
    } closer{pipe};

    std::vector<float> left(kSoundChunk), right(kSoundChunk);
    auto feedSound = [&](double until) -> std::optional<media::WriteFailure> {
        while (sound && writer->audioSeconds() < until) {
            const std::size_t got = sound->read(left, right);
            if (got == 0) {
                sound.reset();  // the cut is complete
                break;
            }
            if (auto f = writer->writeAudio(std::span(left).first(got),
                                            std::span(right).first(got))) {
                return f;
            }
        }
        return std::nullopt;
    };

    for (int counter = 0; counter < total; ++counter) {
        if (stop.stop_requested()) {
            return fail(RenderError::writer("stopped before the end"));
        }
        AVFrame* f = pipe.takeReady();
        if (f == nullptr) {
            return fail(composerOutOfMemory
                            ? RenderError::noMemory()
                            : RenderError::writer("frame " + std::to_string(counter)));
        }
        std::optional<media::WriteFailure> failed = writer->writeVideo(*f);
        pipe.putFree(f);
        if (!failed) {
            failed = feedSound(static_cast<double>(counter + 1) / fps + kSoundLead);
        }
        if (failed) {
            return fail(RenderError::writer(describe(*failed, "frame " + std::to_string(counter))));
        }
        if ((counter + 1) % kProgressEvery == 0 && progress) {
            progress(static_cast<double>(counter + 1) / total);
        }
    }
    if (auto f = feedSound(std::numeric_limits<double>::infinity())) {
        return fail(RenderError::writer(describe(*f, "unknown")));
    }
    if (auto f = writer->finish()) {
        return fail(RenderError::writer(describe(*f, "unknown")));
    }
    writer.reset();

    if (Result<void> saved = partial.commit(); !saved) {
        return fail(RenderError::writer(saved.error().message));
    }
    if (progress) {
        progress(1.0);
    }
    return {};
}

}  // namespace sorvida
