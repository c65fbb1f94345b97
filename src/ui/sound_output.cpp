// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sound_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>
#include <algorithm>
#include <cstring>

namespace sorvida::ui {

namespace {

// Plays decoded 16-bit samples on the default audio output from a thread of its own, and tells how
// far the sound has been heard. play() and stop() number their requests and queue them to the
// worker, which owns the sink and the feed the sink pulls from. The worker answers by publishing a
// snapshot under `mutex_`, and heard() accepts it when it bears the latest number, so the answers
// to superseded requests are ignored.
constexpr int kBytesPerFrame = PreviewSound::kChannels * static_cast<int>(sizeof(std::int16_t));
constexpr double kBytesPerSecond = static_cast<double>(PreviewSound::kSampleRate) * kBytesPerFrame;
// How often the thread reads back what the output has played.
constexpr int kPollMs = 10;

// The decoded sound from a sample frame on, for the audio output to pull.
class SoundFeed final : public QIODevice {
  public:
    // The offset is in bytes and starts on a whole sample frame, so the channels stay in step.
    // Clamping keeps it inside the samples.
    SoundFeed(std::shared_ptr<const PreviewSound> sound, std::int64_t fromFrame)
        : sound_(std::move(sound)),
          offset_(std::clamp<std::int64_t>(fromFrame * kBytesPerFrame, 0, total())) {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // The base class may hold bytes it has already read from here into its own buffer, so they are
    // added to what is left.
    qint64 bytesAvailable() const override {
        return total() - offset_ + QIODevice::bytesAvailable();
    }

  protected:
    qint64 readData(char* data, qint64 max) override {
        const qint64 n = std::min(max, total() - offset_);
        // At the end of the samples this gives 0 rather than an error; the sink then runs dry and
        // turns idle, which report() takes as the end.
        if (n <= 0) return 0;
        std::memcpy(data, reinterpret_cast<const char*>(sound_->samples.data()) + offset_,
                    static_cast<std::size_t>(n));
        offset_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    qint64 total() const {
        return static_cast<qint64>(sound_->samples.size() * sizeof(std::int16_t));
    }
    // Must stay declared before `offset_`, whose initialiser calls total() and so reads the
    // samples through this pointer.
    std::shared_ptr<const PreviewSound> sound_;
    qint64 offset_ = 0;
};

QAudioFormat soundFormat() {
    QAudioFormat f;
    f.setSampleRate(PreviewSound::kSampleRate);
    f.setChannelCount(PreviewSound::kChannels);
    f.setSampleFormat(QAudioFormat::Int16);
    return f;
}

}  // namespace

// Everything of the output, on its thread.
class SoundOutput::Worker final : public QObject {
  public:
    explicit Worker(SoundOutput& owner) : owner_(owner) {
        poll_.setInterval(kPollMs);
        poll_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&poll_, &QTimer::timeout, this, [this] { report(); });
    }

    void play(std::shared_ptr<const PreviewSound> sound, double at, std::uint64_t play) {
        // Ends the previous sound and publishes the new number as not playing, so that each early
        // return below leaves heard() with nothing to report.
        stop(play);
        const auto from = static_cast<std::int64_t>(std::llround(at * PreviewSound::kSampleRate));
        // `from` counts sample frames while samples.size() counts single values, hence the factor
        // kChannels. A start exactly at the end has nothing left to play and returns here.
        if (!sound || from < 0 ||
            static_cast<std::size_t>(from) * PreviewSound::kChannels >= sound->samples.size()) {
            return;
        }
        // Created on first use, and so on the worker's thread, then kept for later plays. Without
        // a suitable device it stays null and the next play() looks again.
        if (!sink_) {
            const QAudioDevice device = QMediaDevices::defaultAudioOutput();
            if (device.isNull() || !device.isFormatSupported(soundFormat())) return;
            sink_ = std::make_unique<QAudioSink>(device, soundFormat());
        }
        feed_ = std::make_unique<SoundFeed>(std::move(sound), from);
        sink_->start(feed_.get());
        if (sink_->error() != QAudio::NoError) {
            sink_->stop();
            feed_.reset();
            return;
        }
        start_ = at;
        play_ = play;
        poll_.start();
        report();
    }

    void stop(std::uint64_t play) {
        poll_.stop();
        // The sink holds a bare pointer to the feed, so it has to stop pulling before the feed is
        // destroyed.
        if (sink_) sink_->stop();
        feed_.reset();
        play_ = play;
        owner_.publish({play, false, 0, std::chrono::steady_clock::now()});
    }

    // Closes the output while the thread still runs.
    void close() {
        stop(play_);
        sink_.reset();
    }

  private:
    void report() {
        if (!sink_ || !feed_) return;
        // Ended: the song is shorter than the video, or the output failed.
        const QAudio::State state = sink_->state();
        // Stopping under the same number releases the feed and turns the published state to not
        // playing, so heard() gives nothing instead of running on past the end.
        if (state == QAudio::IdleState || state == QAudio::StoppedState) {
            stop(play_);
            return;
        }
        // What it took in, less what its buffer still holds.
        const double heard = start_ + static_cast<double>(sink_->processedUSecs()) / 1e6 -
                             static_cast<double>(sink_->bufferSize()) / kBytesPerSecond;
        owner_.publish({play_, true, heard, std::chrono::steady_clock::now()});
    }

    SoundOutput& owner_;
    QTimer poll_;
    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<SoundFeed> feed_;
    double start_ = 0;
    std::uint64_t play_ = 0;
};

SoundOutput::SoundOutput() {
    thread_.setObjectName(QStringLiteral("preview sound"));
    // Has no parent, since an object with one cannot be moved to another thread; the destructor
    // deletes it.
    worker_ = new Worker(*this);
    worker_->moveToThread(&thread_);
    thread_.start();
}

SoundOutput::~SoundOutput() {
    Worker* worker = worker_;
    // The blocking call waits for requests queued earlier, then closes and deletes the worker on
    // its own thread while that thread's event loop still runs. The worker refers to this object,
    // so it must be gone before the members are. Calling this from the worker's thread would
    // deadlock.
    QMetaObject::invokeMethod(
        worker,
        [worker] {
            worker->close();
            delete worker;
        },
        Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void SoundOutput::play(std::shared_ptr<const PreviewSound> sound, double at) {
    // The number is raised at once, before the worker sees the request. If play 3 is sounding,
    // heard() rejects its snapshots as soon as `plays_` is 4.
    const std::uint64_t play = ++plays_;
    Worker* worker = worker_;
    QMetaObject::invokeMethod(
        worker, [worker, sound = std::move(sound), at, play] { worker->play(sound, at, play); },
        Qt::QueuedConnection);
}

void SoundOutput::stop() {
    const std::uint64_t play = ++plays_;
    Worker* worker = worker_;
    QMetaObject::invokeMethod(
        worker, [worker, play] { worker->stop(play); }, Qt::QueuedConnection);
}

std::optional<double> SoundOutput::heard() const {
    std::lock_guard lock(mutex_);
    if (snapshot_.play != plays_ || !snapshot_.playing) return std::nullopt;
    // The sound went on playing since the snapshot was taken.
    const std::chrono::duration<double> since = std::chrono::steady_clock::now() - snapshot_.taken;
    // Adds the time since the snapshot, so the value moves smoothly between two of them: 2.000 s
    // published 6 ms ago gives 2.006.
    return snapshot_.heard + since.count();
}

// Called from the worker's thread; the lock keeps heard() from reading a half-written snapshot.
void SoundOutput::publish(const Snapshot& s) {
    std::lock_guard lock(mutex_);
    snapshot_ = s;
}

}  // namespace sorvida::ui
