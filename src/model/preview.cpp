// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/preview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <utility>

#include "base/dispatch.h"
#include "media/audio_decoder.h"
#include "movie/encoder.h"
#include "pixels/image_ops.h"
#include "compose/renderer.h"
#include "movie/sound_track.h"
#include "pixels/thread_pool.h"

namespace sorvida {

namespace {

int fpsOf(const RenderJob& job) { return job.fps > 0 ? job.fps : 30; }

// The photos are the program's private copies, which never change under
// their names, so a renderer for an edited job may take over what the one
// before it prepared.
std::unique_ptr<Renderer> previewRenderer(const RenderJob& job, ThreadPool& pool, int maxWidth,
                                          Renderer* older = nullptr, double near = 0) {
    return std::make_unique<Renderer>(job, &pool, reducedFrameSize(job.shape, maxWidth), older,
                                      near);
}

// The segment whose photo the video shows at t: the outgoing one through a
// transition, as the timeline counts it.
int segmentAt(const Timeline& tl, double t) { return tl.frameAt(t).segment; }

// Frame n shows the video at n ÷ fps: the one at t, within the `frames` the
// video has. A hair of slack so that n ÷ fps itself counts as frame n.
std::int64_t frameIndex(double t, int fps, std::int64_t frames) {
    if (!(t > 0)) return 0;
    const auto n = static_cast<std::int64_t>(std::floor(t * fps + 1e-6));
    return std::min(n, std::max<std::int64_t>(0, frames - 1));
}

// A sample as the output plays it: 16 bits, full scale held.
std::int16_t toSample(float v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
}

}  // namespace

Preview::Preview(int maxWidth)
    : maxWidth_(maxWidth), composer_([this](std::stop_token stop) { compose(stop); }) {}

Preview::~Preview() {
    composer_.request_stop();
    wake_.notify_all();
}

double Preview::duration() const { return job_ ? job_->timeline.duration : 0; }

double Preview::restingTime() const { return job_ ? sorvida::restingTime(*job_) : 0; }

int Preview::fps() const { return job_ ? fpsOf(*job_) : 0; }

std::int64_t Preview::frameIndexAt(double t) const {
    if (!job_) return 0;
    return frameIndex(t, fpsOf(*job_), frameCount(fpsOf(*job_), duration()));
}

double Preview::keptPosition(const Timeline& before, const Timeline& after, double t) {
    if (after.segments.empty() || !(after.duration > 0)) return 0;
    t = std::clamp(t, 0.0, std::max(0.0, before.duration));
    if (before.duration == after.duration || before.segments.empty()) {
        return std::clamp(t, 0.0, after.duration);
    }
    const int i = segmentAt(before, t);
    const Segment& was = before.segments.at(static_cast<std::size_t>(i));
    const auto j = std::min(static_cast<std::size_t>(i), after.segments.size() - 1);
    const Segment& now = after.segments[j];
    // The photo's own stretch ends where the next one starts (or the video ends).
    const double end = j + 1 < after.segments.size() ? after.segments[j + 1].start : after.duration;
    const double local = std::clamp(t - was.start, 0.0, std::max(0.0, end - now.start));
    return std::clamp(now.start + local, 0.0, after.duration);
}

double Preview::setJob(std::optional<RenderJob> job, double at) {
    if (job == job_) return at;
    const double position = job_ && job ? keptPosition(job_->timeline, job->timeline, at) : 0;
    job_ = std::move(job);
    {
        std::lock_guard lock(mutex_);
        pending_ = job_;
        ++jobVersion_;
        frames_ = job_ ? frameCount(fpsOf(*job_), job_->timeline.duration) : 0;
        jobFps_ = job_ ? fpsOf(*job_) : 30;
        restartLocked(position);
    }
    wake_.notify_all();
    return position;
}

void Preview::seek(double t) {
    {
        std::lock_guard lock(mutex_);
        restartLocked(t);
    }
    wake_.notify_all();
}

void Preview::restartLocked(double t) {
    ++runVersion_;
    next_ = frameIndex(t, jobFps_, frames_);
    for (Frame& f : ready_) spare_.push_back(std::move(f.picture));
    ready_.clear();
    lastShown_ = -1;
    clock_ = t;
}

void Preview::setPlaying(bool playing) {
    {
        std::lock_guard lock(mutex_);
        playing_ = playing;
        // Counting drops starts again from the next frame shown.
        lastShown_ = -1;
    }
    wake_.notify_all();
}

const Preview::Frame* Preview::frameFor(double clock) {
    const std::int64_t due = frameIndexAt(clock);
    std::optional<Frame> newest;
    {
        std::unique_lock lock(mutex_);
        clock_ = clock;
        // A frame whose slot has passed is dropped: showing it now would put
        // the picture behind the sound.
        bool dropped = false;
        while (!ready_.empty() && ready_.front().index < due) {
            spare_.push_back(std::move(ready_.front().picture));
            ready_.pop_front();
            dropped = true;
        }
        if (ready_.empty() || ready_.front().index != due) {
            lock.unlock();
            // The room made is the composer's to fill, from the clock on.
            if (dropped) wake_.notify_all();
            return nullptr;
        }
        newest = std::move(ready_.front());
        ready_.pop_front();
        if (playing_ && lastShown_ >= 0 && newest->index > lastShown_ + 1) {
            counters_.dropped += newest->index - lastShown_ - 1;
        }
        ++counters_.shown;
        lastShown_ = newest->index;
        if (!current_.picture.rgba.empty()) spare_.push_back(std::move(current_.picture));
    }
    wake_.notify_all();
    current_ = std::move(*newest);
    return &current_;
}

Preview::Counters Preview::counters() const {
    std::lock_guard lock(mutex_);
    return counters_;
}

void Preview::resetCounters() {
    std::lock_guard lock(mutex_);
    counters_ = {};
    lastShown_ = -1;
}

std::optional<std::string> Preview::failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

bool Preview::wantsWork() const {
    if (pending_) return true;
    if (failure_) return false;
    if (frames_ == 0 || next_ >= frames_) return false;
    // Paused, the frame at the position and no more.
    const std::size_t room = playing_ ? kAhead : 1;
    return ready_.size() < room;
}

void Preview::compose(std::stop_token stop) {
    // The preview's own rows, never the make's. A little below normal
    // priority: composing ahead takes every core in bursts, and the window's
    // thread, which shows the frames, must never wait for one.
    setCurrentThreadNiceness(kNiceness);
    ThreadPool pool;
    pool.setNiceness(kNiceness);
    std::unique_ptr<Renderer> renderer;
    std::uint64_t rendererVersion = 0;
    for (;;) {
        std::unique_lock lock(mutex_);
        if (!wake_.wait(lock, stop, [this] { return wantsWork(); })) return;
        if (pending_) {
            std::optional<RenderJob> job = std::move(pending_);
            pending_.reset();
            const std::uint64_t version = jobVersion_;
            const double at = static_cast<double>(next_) / jobFps_;
            lock.unlock();
            std::unique_ptr<Renderer> older = std::move(renderer);
            std::optional<std::string> failed;
            try {
                if (job && job->timeline.duration > 0) {
                    renderer = previewRenderer(*job, pool, maxWidth_, older.get(), at);
                }
            } catch (...) {
                failed = failureText(std::current_exception());
            }
            older.reset();
            rendererVersion = version;
            lock.lock();
            failure_ = failed;
            continue;
        }
        if (!renderer || rendererVersion != jobVersion_) continue;
        std::int64_t index = next_;
        if (playing_) {
            // Frames whose time has passed would be shown late or not at all:
            // go on from the one due now, which still has most of its slot.
            index = std::max(index, frameIndex(clock_, jobFps_, frames_));
        }
        const std::uint64_t run = runVersion_;
        Bitmap picture;
        if (!spare_.empty()) {
            picture = std::move(spare_.back());
            spare_.pop_back();
        }
        const int fps = jobFps_;
        lock.unlock();

        std::optional<std::string> failed;
        try {
            convertToRgba8(renderer->context(), renderer->frameAt(static_cast<double>(index) / fps),
                           picture);
        } catch (...) {
            // The thread goes on, to take the next job; this one shows no more.
            failed = failureText(std::current_exception());
            renderer.reset();
        }

        lock.lock();
        if (failed) {
            failure_ = std::move(failed);
            spare_.push_back(std::move(picture));
            continue;
        }
        if (run == runVersion_) {
            ready_.push_back({index, static_cast<double>(index) / fps, std::move(picture)});
            next_ = index + 1;
        } else {
            spare_.push_back(std::move(picture));
        }
    }
}

Bitmap Preview::composeFrame(const RenderJob& job, double t, int maxWidth) {
    ThreadPool pool;
    std::unique_ptr<Renderer> renderer = previewRenderer(job, pool, maxWidth, nullptr, t);
    Bitmap out;
    convertToRgba8(renderer->context(), renderer->frameAt(t), out);
    return out;
}

PreviewSound::Key PreviewSound::keyOf(const RenderJob& job) {
    return {audioSource(job.music), job.musicStart, job.timeline.duration};
}

namespace {

// The sound's work, with what it may throw (memory that ran out, a
// library's failure) as its error: it runs on worker threads.
Result<PreviewSound> decodingSafely(const std::function<Result<PreviewSound>()>& work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    } catch (...) {
        return unexpected(std::current_exception());
    }
}

}  // namespace

Result<PreviewSound> PreviewSound::decode(const RenderJob& job, int peakCount) {
    return decodingSafely([&] { return decodeUnsafely(job, peakCount); });
}

Result<PreviewSound> PreviewSound::ofFile(const std::filesystem::path& file, double seconds) {
    return decodingSafely([&] { return ofFileUnsafely(file, seconds); });
}

Result<PreviewSound> PreviewSound::decodeUnsafely(const RenderJob& job, int peakCount) {
    PreviewSound sound;
    sound.key = keyOf(job);
    sound.peaks.assign(static_cast<std::size_t>(std::max(0, peakCount)), 0.0f);
    if (!sound.key.file) return sound;
    const MusicChoice::File* own = job.music.asFile();
    Result<std::unique_ptr<SoundTrack>> opened =
        SoundTrack::open(*sound.key.file, job.musicStart, job.timeline.duration,
                         own ? own->shownName() : std::string());
    if (!opened) return std::move(opened).error();
    SoundTrack& track = **opened;

    const auto total = static_cast<std::size_t>(std::max<std::int64_t>(0, track.totalSamples()));
    sound.samples.reserve(total * kChannels);
    std::vector<float> left(4096), right(4096);
    for (;;) {
        const std::size_t n = track.read(left, right);
        if (n == 0) break;
        for (std::size_t i = 0; i < n; ++i) {
            sound.samples.push_back(toSample(left[i]));
            sound.samples.push_back(toSample(right[i]));
        }
    }

    const double videoSamples = job.timeline.duration * kSampleRate;
    if (!sound.peaks.empty() && videoSamples > 0) {
        const std::size_t frames = sound.samples.size() / kChannels;
        for (std::size_t i = 0; i < frames; ++i) {
            const auto slice = static_cast<std::size_t>(static_cast<double>(i) / videoSamples *
                                                        static_cast<double>(sound.peaks.size()));
            if (slice >= sound.peaks.size()) break;
            const int loud =
                std::max(std::abs(sound.samples[2 * i]), std::abs(sound.samples[2 * i + 1]));
            sound.peaks[slice] = std::max(sound.peaks[slice], static_cast<float>(loud) / 32767.0f);
        }
    }
    return sound;
}

Result<PreviewSound> PreviewSound::ofFileUnsafely(const std::filesystem::path& file,
                                                  double seconds) {
    PreviewSound sound;
    sound.key = {file, 0, seconds};
    Result<media::AudioDecoder> decoder = media::AudioDecoder::open(file);
    if (!decoder) return std::move(decoder).error();
    if (!decoder->hasAudio()) return sound;
    Result<void> started = decoder->start(0, seconds, {kSampleRate, kChannels});
    if (!started) return std::move(started).error();
    if (const std::optional<double> length = decoder->duration()) {
        sound.samples.reserve(
            static_cast<std::size_t>(std::min(*length, seconds) * kSampleRate + 1) * kChannels);
    }
    for (std::span<const float> block = decoder->next(); !block.empty(); block = decoder->next()) {
        for (const float v : block) sound.samples.push_back(toSample(v));
    }
    return sound;
}

}  // namespace sorvida
