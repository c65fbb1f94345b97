// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The video as it would be made, played before it is made: frames composed
// at a reduced size on a worker of their own, a few ahead of a clock the
// front end owns (the sound's, when there is sound), and the sound cut as the
// make would cut it.
//
// Threading: a Preview is driven from one thread (the front end's main
// thread): setJob, seek, setPlaying and frameFor. Its composer thread owns
// the Renderer and is the only one to call it; the two meet only at a short
// queue of finished frames under one lock, so the front end never waits for
// a frame to be composed.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/bitmap.h"
#include "base/result.h"
#include "timeline/render_job.h"

namespace sorvida {

class Preview {
  public:
    // The widest the preview draws: the frame's shape, never more than this.
    static constexpr int kMaxWidth = 540;
    // Frames composed ahead of the clock while playing. Few, so that an edit
    // or a seek shows within a frame or two and memory stays small.
    static constexpr int kAhead = 4;
    // The niceness of the composer and its row workers.
    static constexpr int kNiceness = 5;

    struct Frame {
        std::int64_t index = -1;  // frame n shows the video at n ÷ fps seconds
        double time = 0;
        Bitmap picture;  // top row first, opaque
    };

    struct Counters {
        std::int64_t shown = 0;
        // Frames of the video that passed while playing without being shown:
        // composed too late, or skipped because they would have been.
        std::int64_t dropped = 0;
    };

    explicit Preview(int maxWidth = kMaxWidth);
    ~Preview();
    Preview(const Preview&) = delete;
    Preview& operator=(const Preview&) = delete;

    // Shows `job` from now on; nothing blanks the preview. `at` is where the
    // front end is playing; gives the position to go on from: the same time
    // when the video kept its length, else the same moment of the same photo
    // (see keptPosition). An equal job changes nothing and gives `at`.
    double setJob(std::optional<RenderJob> job, double at = 0);
    const std::optional<RenderJob>& job() const { return job_; }

    // Composes from the frame at `t` seconds on, dropping what was ahead.
    void seek(double t);
    // While paused only the frame at the position is composed; while playing
    // kAhead frames ahead of the clock.
    void setPlaying(bool playing);
    bool playing() const { return playing_; }

    // The moment a player at rest shows (restingTime, compose/renderer.h):
    // the first photo whole; 0 without a job.
    double restingTime() const;
    // The video's length and frame rate, 0 without a job.
    double duration() const;
    int fps() const;
    // The frame showing the video at `t`: floor(t × fps), within the video.
    std::int64_t frameIndexAt(double t) const;

    // The frame due at `clock` seconds (frameIndexAt(clock)) once it is
    // composed and when it was not handed out yet, or nothing: keep showing
    // the last one. Frames whose time has passed are dropped, never queued.
    // The reference stays valid until the next call.
    const Frame* frameFor(double clock);

    Counters counters() const;
    void resetCounters();

    // What stopped the composer, when something it called threw (a
    // library's failure, memory that ran out): its words. The preview then
    // shows its last frame and composes nothing until the next setJob(),
    // which clears this.
    std::optional<std::string> failure() const;

    // The picture size the preview draws at for `job`, and a frame of it
    // composed on the calling thread (tools and tests: what the preview shows
    // at t must be this).
    static Bitmap composeFrame(const RenderJob& job, double t, int maxWidth = kMaxWidth);

    // Where to go on playing at `t` in `before` once the video is `after`:
    // the same time when the length is the same; otherwise the same time into
    // the same photo (the photo's last moment at most, the last photo when
    // there are fewer), so an edit never jumps to another picture.
    static double keptPosition(const Timeline& before, const Timeline& after, double t);

  private:
    void compose(std::stop_token stop);
    bool wantsWork() const;
    // Drops what was composed ahead and composes from the frame at t on.
    void restartLocked(double t);

    const int maxWidth_;
    std::optional<RenderJob> job_;  // the front end's copy

    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    // Guarded by mutex_: what the composer works from and hands back.
    std::optional<RenderJob> pending_;  // a new job for the composer to take
    std::uint64_t jobVersion_ = 0;      // bumped by setJob
    std::uint64_t runVersion_ = 0;      // bumped by setJob and seek: older frames are stale
    std::int64_t next_ = 0;             // the next frame index to compose
    std::int64_t frames_ = 0;           // frames the job's video has
    int jobFps_ = 30;
    double clock_ = 0;  // the last clock the front end asked at
    bool playing_ = false;
    std::deque<Frame> ready_;
    std::vector<Bitmap> spare_;  // pictures of passed frames, reused
    Frame current_;              // the frame handed out last
    std::int64_t lastShown_ = -1;
    Counters counters_;
    std::optional<std::string> failure_;

    std::jthread composer_;  // last: started when everything above is ready
};

// The sound of a preview: the job's music cut as the make cuts it, as
// 16-bit interleaved stereo, and its loudness over the video for drawing.
struct PreviewSound {
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    // What the sound depends on: two jobs with equal keys sound the same.
    struct Key {
        std::optional<std::filesystem::path> file;
        double musicStart = 0;
        double videoSeconds = 0;
        bool operator==(const Key&) const = default;
    };
    static Key keyOf(const RenderJob& job);

    Key key;
    std::vector<std::int16_t> samples;  // interleaved L R; empty for no music
    // The loudest sample of each of `peaks.size()` equal slices of the
    // video, 0 … 1; slices after the end of the song are 0.
    std::vector<float> peaks;

    // Decodes the sound of `job` (blocking; run it off the main thread). A
    // job without music gives an empty sound; a song that cannot be read is
    // the error the make would give.
    static Result<PreviewSound> decode(const RenderJob& job, int peakCount = 1000);

    // The sound of a song or movie file as it is (a library song heard on its
    // own, a finished video's sound track): its first audio stream from the
    // file's start, at most `seconds` of it, without peaks; its key is the
    // file with `seconds`. Blocking, like decode. A file without sound gives
    // an empty sound; one that cannot be opened is the decoder's error; what
    // was decoded before a file broke off is kept.
    static Result<PreviewSound> ofFile(const std::filesystem::path& file,
                                       double seconds = std::numeric_limits<double>::infinity());
    // Both run on worker threads: what their libraries throw is their error.

  private:
    static Result<PreviewSound> decodeUnsafely(const RenderJob& job, int peakCount);
    static Result<PreviewSound> ofFileUnsafely(const std::filesystem::path& file, double seconds);
};

}  // namespace sorvida
