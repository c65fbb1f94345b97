// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/result_player.h"

#include <QFile>
#include <QPointer>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "base/dispatch.h"
#include "media/video_decoder.h"
#include "ui/qt_main_queue.h"

namespace sorvida::ui {

namespace {

// A frame's time within this of the clock counts as due, so frame n is due
// at n ÷ fps despite rounding.
constexpr double kSlack = 1e-6;

}  // namespace

// The decode thread and the short queue of frames it hands to the GUI thread.
// The two meet only under `mutex_`; the thread alone calls the decoder.
class ResultPlayer::Frames {
  public:
    // What the thread learnt of the file it opened.
    struct Info {
        bool read = false;  // it tried
        double duration = 0;
        double frameRate = 0;
    };

    Frames() : thread_([this](std::stop_token stop) { run(stop); }) {}
    ~Frames() {
        thread_.request_stop();
        wake_.notify_all();
    }

    // Decodes `file` from its start from now on (nothing: no file), dropping
    // every frame of the one before.
    void open(std::optional<std::filesystem::path> file) {
        std::lock_guard lock(mutex_);
        ++version_;
        file_ = std::move(file);
        reopen_ = true;
        seekTo_.reset();
        info_ = {};
        ended_ = true;
        ready_.clear();
        spare_.clear();
        current_ = {};
        wake_.notify_all();
    }

    // Decodes from the frame shown at `t` on, dropping what was ahead.
    void seek(double t) {
        std::lock_guard lock(mutex_);
        ++version_;
        seekTo_ = t;
        while (!ready_.empty()) {
            spare(std::move(ready_.front().picture));
            ready_.pop_front();
        }
        wake_.notify_all();
    }

    Info info() const {
        std::lock_guard lock(mutex_);
        return info_;
    }

    // The frame due at `clock` once decoded and not handed out yet, or
    // nothing: the last whose time is not after the clock. Those whose time
    // has passed (a later one is due too, or their own frame's length is
    // over) are dropped. With `first`, the next frame whatever its time: the
    // one shown at a seek's moment. Valid until the next call.
    const media::VideoFrame* frameFor(double clock, bool first, double frameSeconds) {
        std::lock_guard lock(mutex_);
        auto passed = [&] {
            // A frame's own length over is strictly past it: at the end of
            // the video the last frame stays.
            return (ready_.size() > 1 && ready_[1].time <= clock + kSlack) ||
                   (frameSeconds > 0 && ready_.front().time + frameSeconds < clock - kSlack);
        };
        while (!first && !ready_.empty() && passed()) {
            spare(std::move(ready_.front().picture));
            ready_.pop_front();
            wake_.notify_all();
        }
        if (ready_.empty() || (!first && ready_.front().time > clock + kSlack)) {
            return nullptr;
        }
        spare(std::move(current_.picture));
        current_ = std::move(ready_.front());
        ready_.pop_front();
        wake_.notify_all();
        return &current_;
    }

    // Whether no more frames will come until the next seek or file: the
    // decoder reached the end or failed, and all it gave was taken.
    bool drained() const {
        std::lock_guard lock(mutex_);
        return ended_ && !reopen_ && !seekTo_ && ready_.empty();
    }

  private:
    void spare(Bitmap&& picture) {
        if (!picture.rgba.empty() && spare_.size() < kAhead) spare_.push_back(std::move(picture));
    }

    // A decoder that throws (memory that ran out, a library's failure) is a
    // decoder that failed: what it gave is still shown, and the thread waits
    // for the next file or seek.
    void run(std::stop_token stop) {
        for (;;) {
            try {
                decode(stop);
                return;
            } catch (...) {
                std::lock_guard lock(mutex_);
                ended_ = true;
            }
        }
    }

    void decode(std::stop_token stop) {
        std::optional<media::VideoDecoder> decoder;
        media::VideoFrame frame;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, stop,
                       [&] { return reopen_ || seekTo_ || (!ended_ && ready_.size() < kAhead); });
            if (stop.stop_requested()) return;
            const std::uint64_t version = version_;
            if (reopen_) {
                reopen_ = false;
                const std::optional<std::filesystem::path> file = file_;
                lock.unlock();
                decoder.reset();
                frame = {};
                Info info{.read = true};
                if (file) {
                    if (Result<media::VideoDecoder> opened = media::VideoDecoder::open(*file)) {
                        opened->fitWithin(kMaxSide, kMaxSide);
                        info.duration = opened->duration();
                        info.frameRate = opened->frameRate();
                        decoder.emplace(std::move(*opened));
                    }
                }
                lock.lock();
                // A newer file is opened next time round.
                if (!reopen_) {
                    info_ = info;
                    ended_ = !decoder;
                }
                continue;
            }
            if (seekTo_) {
                const double t = *seekTo_;
                seekTo_.reset();
                // Not drained while it seeks: a video that had ended is
                // sought back into, and the frame at t is on its way.
                ended_ = false;
                lock.unlock();
                const bool sought = decoder && decoder->seek(t).ok();
                lock.lock();
                if (!reopen_) ended_ = !sought;
                continue;
            }
            if (!spare_.empty() && frame.picture.rgba.empty()) {
                frame.picture = std::move(spare_.back());
                spare_.pop_back();
            }
            lock.unlock();
            const Result<bool> got = decoder->next(frame);
            lock.lock();
            if (version_ != version) continue;  // sought or replaced meanwhile: stale
            if (!got.ok() || !*got) {
                // What was decoded before a failure is still shown.
                ended_ = true;
                continue;
            }
            ready_.push_back(std::move(frame));
            frame = {};
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    // Guarded by mutex_.
    std::uint64_t version_ = 0;  // bumped by open and seek: frames decoded before are stale
    std::optional<std::filesystem::path> file_;
    bool reopen_ = false;  // file_ is to be opened
    std::optional<double> seekTo_;
    Info info_;
    bool ended_ = true;  // the decoder has nothing more to give
    std::deque<media::VideoFrame> ready_;
    std::vector<Bitmap> spare_;  // pictures of frames gone by, reused
    media::VideoFrame current_;  // the frame handed out last

    std::jthread thread_;  // last: started when everything above is ready
};

ResultPlayer::ResultPlayer(QObject* parent)
    : FramePlayer(parent), frames_(std::make_unique<Frames>()) {
    ticker_.setTimerType(Qt::PreciseTimer);
    ticker_.setInterval(PlayClock::kTickMs);
    connect(&ticker_, &QTimer::timeout, this, &ResultPlayer::tick);
}

ResultPlayer::~ResultPlayer() = default;

void ResultPlayer::setSource(const QUrl& source) {
    if (source == source_) return;
    setPlaying(false);
    source_ = source;
    std::optional<std::filesystem::path> file;
    if (source.isLocalFile()) {
        file = std::filesystem::path(QFile::encodeName(source.toLocalFile()).toStdString());
    }
    frames_->open(file);
    fileRead_ = !file;
    awaitingFrame_ = file.has_value();
    frameSeconds_ = 0;
    shownTime_ = -1;
    clearFrame();
    setPosition(0);
    setResting(false);
    if (file) rest();
    if (duration_ != 0) {
        duration_ = 0;
        emit durationChanged();
    }

    // The sound track, whole, from the file's start.
    sound_.reset();
    const std::uint64_t request = ++soundRequest_;
    soundPending_ = false;
    if (file) {
        QPointer<ResultPlayer> self(this);
        soundPending_ = runInBackground([self, request, file = *file](std::stop_token) {
            Result<PreviewSound> decoded = PreviewSound::ofFile(file);
            // A video whose sound cannot be read plays without it.
            std::shared_ptr<const PreviewSound> sound;
            if (decoded) sound = std::make_shared<const PreviewSound>(std::move(*decoded));
            QtMainQueue::gui().post([self, request, sound] {
                if (self) self->takeSound(request, sound);
            });
        });
    }
    emit sourceChanged();
    updateTicking();
}

void ResultPlayer::setPlaying(bool playing) {
    playing = playing && !source_.isEmpty();
    if (playing == playing_) return;
    if (playing) {
        if (restsElsewhere() ||
            (duration_ > 0 && position_ >= duration_ - std::max(frameSeconds_, kSlack))) {
            seek(0);
        }
        setResting(false);
        playing_ = true;
    } else {
        if (clockRunning_) setPosition(std::min(clock_.now(), end()));
        stopClock();
        playing_ = false;
    }
    emit playingChanged();
    updateTicking();
}

void ResultPlayer::setRestingTime(double t) {
    if (t == restingTime_) return;
    restingTime_ = t;
    emit restingChanged();
}

void ResultPlayer::setResting(bool resting) {
    if (resting == resting_) return;
    resting_ = resting;
    emit restingChanged();
}

void ResultPlayer::rest() {
    setResting(true);
    if (restingTime_ < 0) return;
    // Only the picture goes there: the position stays at the start or the end.
    frames_->seek(restingTime_);
    awaitingFrame_ = true;
    updateTicking();
}

void ResultPlayer::seek(double seconds) {
    if (source_.isEmpty()) return;
    // A moment asked for is shown as it is, even the black of the fade.
    setResting(false);
    const double t = std::clamp(seconds, 0.0, end());
    setPosition(t);
    frames_->seek(t);
    awaitingFrame_ = true;
    stopClock();  // started again with the frame at t
    updateTicking();
}

void ResultPlayer::takeSound(std::uint64_t request, std::shared_ptr<const PreviewSound> sound) {
    if (request != soundRequest_) return;  // a late answer for a source no longer set
    sound_ = std::move(sound);
    soundPending_ = false;
    if (clockRunning_) clock_.start(clock_.now(), sound_);
    updateTicking();
}

double ResultPlayer::end() const {
    return duration_ > 0 ? duration_ : std::numeric_limits<double>::infinity();
}

void ResultPlayer::startClock() {
    clockRunning_ = true;
    clock_.start(position_, sound_);
}

void ResultPlayer::stopClock() {
    if (!clockRunning_) return;
    clockRunning_ = false;
    clock_.stop();
}

void ResultPlayer::setPosition(double t) {
    if (t == position_) return;
    position_ = t;
    emit positionChanged();
}

void ResultPlayer::updateTicking() {
    const bool want = !source_.isEmpty() && (playing_ || awaitingFrame_ || !fileRead_);
    if (want && !ticker_.isActive()) {
        ticker_.start();
    } else if (!want) {
        ticker_.stop();
    }
}

void ResultPlayer::tick() {
    if (!fileRead_) {
        if (const Frames::Info info = frames_->info(); info.read) {
            fileRead_ = true;
            frameSeconds_ = info.frameRate > 0 ? 1 / info.frameRate : 0;
            if (info.duration != duration_) {
                duration_ = info.duration;
                emit durationChanged();
            }
        }
    }
    // Nothing more comes (the file cannot be read, or a seek found no frame):
    // waiting for one would hold the clock for ever.
    if (awaitingFrame_ && fileRead_ && frames_->drained()) awaitingFrame_ = false;
    if (playing_ && !clockRunning_ && !awaitingFrame_ && !soundPending_) startClock();

    const double end = this->end();
    const double now = clockRunning_ ? std::min(clock_.now(), end) : position_;
    // At rest elsewhere, the one picture of that moment and no other.
    const bool wanted = !restsElsewhere() || awaitingFrame_;
    if (const media::VideoFrame* f =
            wanted ? frames_->frameFor(now, !clockRunning_ && awaitingFrame_, frameSeconds_)
                   : nullptr) {
        shownTime_ = f->time;
        awaitingFrame_ = false;
        showFrame(frameImage(f->picture));
        // The position moves with the pictures, not with every tick.
        if (clockRunning_) setPosition(now);
    }
    if (clockRunning_ &&
        (now >= end || (frames_->drained() && now >= shownTime_ + frameSeconds_))) {
        setPosition(std::min(now, end));
        setPlaying(false);
        rest();
    }
    updateTicking();
}

}  // namespace sorvida::ui
