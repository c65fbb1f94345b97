// SPDX-License-Identifier: GPL-3.0-or-later
#include "movie/encoder.h"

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
#include "movie/sound_track.h"
#include "pixels/thread_pool.h"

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

// The make failed because of `inner`.
Error fail(const Error& inner) { return within(Error::Action::makeVideo, inner); }

// The make failed at `where`.
Error fail(Error::Reason where, std::vector<std::string> values = {}) {
    return fail(failure(Error::Kind::other, where, {}, Error::Action::none, std::move(values)));
}

// A writer failure: the system's code when it is about the storage (a full
// disk, a folder not writable), not enough memory, or where the run stopped.
Error writerFailed(const Error& e, Error::Reason where, std::vector<std::string> values = {}) {
    Error inner = failure(e.kind, Error::Reason::none);
    inner.code = e.code;
    switch (e.kind) {
        case Error::Kind::storage:
        case Error::Kind::notFound: return fail(inner);
        case Error::Kind::noMemory: return fail(outOfMemory());
        default:
            inner.reason = where;
            inner.values = std::move(values);
            return fail(inner);
    }
}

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

Result<std::filesystem::path> encodeMovie(const RenderJob& job, FrameSource& frames,
                                          const std::filesystem::path& path,
                                          const std::function<void(double)>& progress,
                                          std::stop_token stop, Replace replace) {
    const PixelSize size = frames.frameSize(job);
    const int fps = job.fps > 0 ? job.fps : 30;
    const double duration = job.timeline.duration;
    const int total = frameCount(fps, duration);

    // The sound first in thought, the writer first in deed: an unwritable
    // place is reported before a source without sound.
    std::optional<std::filesystem::path> soundFile = audioSource(job.music);

    // A place that is not a file is refused before any work is spent; a
    // free name is never replaced, whatever takes it.
    if (Result<void> fits = checkOutput(path, {}); !fits && replace == Replace::existing) {
        return fail(fits.error());
    }
    OutputFile partial(path, replace);
    media::VideoSettings video{size.width, size.height, fps};  // the make's bit rate

    std::unique_ptr<SoundTrack> sound;
    std::optional<Error> soundError;
    if (soundFile) {
        const MusicChoice::File* own = job.music.asFile();
        Result<std::unique_ptr<SoundTrack>> opened = SoundTrack::open(
            *soundFile, job.musicStart, duration, own ? own->shownName() : std::string());
        if (opened) {
            sound = std::move(*opened);
            if (sound->totalSamples() == 0) {
                sound.reset();  // nothing to hear: a sound track of no length is left out
            }
        } else {
            soundError = std::move(opened).error();
        }
    }
    std::optional<media::AudioSettings> audio;
    if (sound) {
        audio = media::AudioSettings{SoundTrack::kSampleRate, 160'000};
    }

    if (!partial.made()) {
        Error e = partial.made().error();
        e.path = path.parent_path();
        e.action = Error::Action::writeInto;
        return fail(e);
    }
    Result<std::unique_ptr<media::MovieWriter>> created =
        media::MovieWriter::create(partial.writePath(), video, audio);
    if (!created) {
        Error e = std::move(created).error();
        if (e.action == Error::Action::writeInto) {
            // The writer was given a name of the open temporary; the folder
            // the user knows is the destination's.
            e.path = path.parent_path();
            return fail(e);
        }
        return writerFailed(e, Error::Reason::movieStart);
    }
    std::unique_ptr<media::MovieWriter> writer = std::move(*created);

    if (soundError) {
        // A sound that could not be read says so in a sentence of its own.
        return soundError->action == Error::Action::readSound ? *soundError : fail(*soundError);
    }

    if (Result<void> started = writer->start(); !started) {
        return writerFailed(started.error(), Error::Reason::movieStart);
    }

    // The frames in flight, allocated once for the whole run.
    std::vector<media::FramePtr> buffers;
    std::vector<AVFrame*> slots;
    for (int i = 0; i < kFramesInFlight; ++i) {
        buffers.push_back(writer->makeVideoFrame());
        if (!buffers.back()) {
            return fail(outOfMemory());  // frame buffers are all it allocates
        }
        slots.push_back(buffers.back().get());
    }
    FramePipe pipe(slots);

    // Set by the composer when memory ran out, before it hands over the null
    // frame that stops the encoder; read after that hand-over.
    bool composerOutOfMemory = false;
    std::jthread composer([&] {
        setCurrentThreadNiceness(kComposerNiceness);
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
    auto feedSound = [&](double until) -> Result<void> {
        while (sound && writer->audioSeconds() < until) {
            const std::size_t got = sound->read(left, right);
            if (got == 0) {
                sound.reset();  // the cut is complete
                break;
            }
            if (Result<void> written =
                    writer->writeAudio(std::span(left).first(got), std::span(right).first(got));
                !written) {
                return written;
            }
        }
        return {};
    };

    for (int counter = 0; counter < total; ++counter) {
        if (stop.stop_requested()) {
            return fail(Error::Reason::stoppedBeforeEnd);
        }
        AVFrame* f = pipe.takeReady();
        if (f == nullptr) {
            return composerOutOfMemory ? fail(outOfMemory())
                                       : fail(Error::Reason::atFrame, {std::to_string(counter)});
        }
        Result<void> written = writer->writeVideo(*f);
        pipe.putFree(f);
        if (written) {
            written = feedSound(static_cast<double>(counter + 1) / fps + kSoundLead);
        }
        if (!written) {
            return writerFailed(written.error(), Error::Reason::atFrame, {std::to_string(counter)});
        }
        // The first frame too: how soon a make is under way shows.
        if ((counter == 0 || (counter + 1) % kProgressEvery == 0) && progress) {
            progress(static_cast<double>(counter + 1) / total);
        }
    }
    if (Result<void> fed = feedSound(std::numeric_limits<double>::infinity()); !fed) {
        return writerFailed(fed.error(), Error::Reason::unknownPlace);
    }
    if (Result<void> finished = writer->finish(); !finished) {
        return writerFailed(finished.error(), Error::Reason::unknownPlace);
    }
    writer.reset();

    if (Result<void> saved = partial.commit(); !saved) {
        return fail(saved.error());
    }
    if (progress) {
        progress(1.0);
    }
    return partial.destination();
}

}  // namespace sorvida
