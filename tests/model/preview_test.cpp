// SPDX-License-Identifier: GPL-3.0-or-later
// The preview: frames composed ahead of a clock are the renderer's frames,
// late ones are dropped rather than queued, edits keep the place, and the
// sound is the make's cut.
#include "cli/english.h"
#include "model/preview.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>
#include <thread>

#include "support/movie_fixtures.h"
#include "support/scratch.h"

namespace sorvida {
namespace {

using namespace std::chrono_literals;

RenderJob jobOf(const std::vector<std::filesystem::path>& photos, const std::string& styleID,
                Pace pace = Pace::normal, MusicChoice music = MusicChoice::none(120)) {
    const Style& style = Style::named(styleID);
    RenderJob job;
    job.photos = photos;
    job.captions.assign(photos.size(), "");
    job.style = style;
    job.effect = style.effect;
    job.music = std::move(music);
    job.beat = job.music.beat();
    job.shape = Shape::vertical;
    job.title = "Hello";
    job.timeline = std::get<Timeline>(
        buildTimeline(static_cast<int>(photos.size()), style, job.beat, Destination::tiktok, pace));
    return job;
}

class PreviewTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = new Scratch("preview");
        for (int i = 0; i < 3; ++i) {
            const auto file = dir_->path() / ("photo" + std::to_string(i) + ".jpg");
            test::makePhoto(file, 320 + 40 * i, 240);
            photos_.push_back(file);
        }
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    // Asks at `clock` until a frame comes (the composer works on its own
    // thread) or a few seconds have passed.
    static const Preview::Frame* waitForFrame(Preview& preview, double clock) {
        for (int i = 0; i < 1000; ++i) {
            if (const Preview::Frame* f = preview.frameFor(clock)) return f;
            std::this_thread::sleep_for(5ms);
        }
        return nullptr;
    }

    static inline Scratch* dir_ = nullptr;
    static inline std::vector<std::filesystem::path> photos_;
};

TEST_F(PreviewTest, ShowsTheRenderersFrameAtASeekTimeAtTheReducedSize) {
    Preview preview;
    const RenderJob job = jobOf(photos_, "happy");
    preview.setJob(job);
    // Mid-video, inside whatever transition or effect the style has there.
    for (double t : {0.0, 2.0, job.timeline.duration * 0.7}) {
        preview.seek(t);
        const Preview::Frame* f = waitForFrame(preview, t);
        ASSERT_NE(f, nullptr) << t;
        EXPECT_EQ(f->index, preview.frameIndexAt(t));
        EXPECT_LE(f->picture.width, Preview::kMaxWidth);
        EXPECT_EQ(f->picture, Preview::composeFrame(job, f->time)) << t;
    }
}

TEST_F(PreviewTest, LateFramesAreDroppedAndCountedNotQueued) {
    Preview preview;
    preview.setJob(jobOf(photos_, "happy"));
    preview.setPlaying(true);
    const Preview::Frame* first = waitForFrame(preview, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->index, 0);

    // The frames ahead are made while the clock stands still...
    std::this_thread::sleep_for(300ms);
    // ...then it jumps a second on (the window was held up): what comes next
    // is a frame due now, never the thirty that were missed, and the frames
    // made ahead for the stretch passed over make room for it.
    const Preview::Frame* next = waitForFrame(preview, 1.0);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->index, 30);
    const Preview::Counters c = preview.counters();
    EXPECT_EQ(c.shown, 2);
    EXPECT_EQ(c.dropped, 29);

    // Frames keep coming in order as the clock moves a frame at a time.
    std::int64_t last = next->index;
    for (int k = 31; k < 40; ++k) {
        const Preview::Frame* f = waitForFrame(preview, k / 30.0);
        ASSERT_NE(f, nullptr);
        EXPECT_GT(f->index, last);
        last = f->index;
    }
    EXPECT_EQ(last, 39);
}

TEST_F(PreviewTest, NoJobShowsNothingAndAnEqualJobChangesNothing) {
    Preview preview;
    EXPECT_EQ(preview.setJob(std::nullopt), 0);
    EXPECT_EQ(preview.duration(), 0);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(preview.frameFor(0), nullptr);

    const RenderJob job = jobOf(photos_, "happy");
    preview.setJob(job);
    preview.seek(1.5);
    ASSERT_NE(waitForFrame(preview, 1.5), nullptr);
    EXPECT_NEAR(preview.setJob(job, 1.5), 1.5, 1.0 / 30);
    // Nothing was dropped and composed again: the frame at 1.5 s was shown.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(preview.frameFor(1.5), nullptr);
}

// Something the composer calls throws (here a job that breaks the
// timeline's invariant: no segments for a video that has length): the
// thread lives on, says why, and composes the next job.
TEST_F(PreviewTest, AFailureWhileComposingIsReportedAndTheNextJobShows) {
    Preview preview;
    const RenderJob job = jobOf(photos_, "happy");
    RenderJob broken = job;
    broken.timeline.segments.clear();
    preview.setJob(broken);
    std::optional<std::string> failure;
    for (int i = 0; i < 1000 && !failure; ++i) {
        std::this_thread::sleep_for(5ms);
        failure = preview.failure();
    }
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->empty());
    EXPECT_EQ(preview.frameFor(0), nullptr);

    preview.setJob(job);
    const Preview::Frame* f = waitForFrame(preview, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->picture, Preview::composeFrame(job, 0));
    EXPECT_FALSE(preview.failure());
}

TEST(PreviewPosition, AnEditKeepsTheTimeOrTheSamePhoto) {
    auto timeline = [](int photos, Pace pace) {
        return std::get<Timeline>(
            buildTimeline(photos, Style::named("happy"), 0.5, Destination::tiktok, pace));
    };
    const Timeline three = timeline(3, Pace::normal);
    const Timeline slower = timeline(3, Pace::slower);
    const Timeline two = timeline(2, Pace::normal);
    const double slot = three.segments[1].start;  // one photo's time
    const double slowSlot = slower.segments[1].start;
    ASSERT_NE(three.duration, slower.duration);

    struct Case {
        const char* what;
        const Timeline& before;
        const Timeline& after;
        double t;
        double want;
    };
    const Case cases[] = {
        {"same length: the same time", three, three, 1.25, 1.25},
        {"slower: the same moment of the same photo", three, slower, slot + 0.3, slowSlot + 0.3},
        {"faster: the same moment of the same photo", slower, three, slowSlot + 0.3, slot + 0.3},
        {"a photo's later moment is cut to its end", slower, three, slowSlot + slowSlot * 0.99,
         2 * slot},
        {"fewer photos: the last one", three, two, 2 * slot + 0.2, slot + 0.2},
        {"before the start", three, slower, -4, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Preview::keptPosition(c.before, c.after, c.t), c.want, 1e-9) << c.what;
    }
}

TEST(PreviewSoundTest, IsTheMakesCutAndItsLoudness) {
    Scratch dir("preview_sound");
    const auto song = dir.path() / "song.wav";
    test::makeSteppedSong(song, 3.0);
    RenderJob job = test::tinyJob(5.0, MusicChoice::file(song, 120, "song"), 1.0);

    Result<PreviewSound> sound = PreviewSound::decode(job, 10);
    ASSERT_TRUE(sound.ok()) << describe(sound.error());
    // 2 s of song are left after its start; the video is longer.
    EXPECT_EQ(sound->samples.size(), std::size_t{2 * 44100 * 2});
    ASSERT_EQ(sound->peaks.size(), 10u);
    EXPECT_GT(sound->peaks[0], 0.3f);
    EXPECT_EQ(sound->peaks[8], 0.0f);  // after the song ended
    EXPECT_EQ(sound->key, PreviewSound::keyOf(job));

    RenderJob silent = test::tinyJob(5.0);
    Result<PreviewSound> none = PreviewSound::decode(silent, 10);
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->samples.empty());

    RenderJob broken =
        test::tinyJob(5.0, MusicChoice::file(dir.write("bad.mp3", "nope"), 120, "bad"));
    EXPECT_FALSE(PreviewSound::decode(broken).ok());
}

// A file's own sound from its start: a song's stepped pitch keeps its place
// (second k is 220 × (k + 1) Hz), cut at the length asked for or at its end.
TEST(PreviewSoundTest, OfAFileIsItsSoundFromTheStart) {
    Scratch dir("preview_sound_of_file");
    const auto song = dir.path() / "song.m4a";
    test::makeSteppedSong(song, 3.0);
    const auto silentMovie = dir.path() / "silent.mp4";
    test::makeMovie(silentMovie, 1.0, false);
    struct Case {
        std::filesystem::path file;
        double seconds;
        std::size_t frames;     // stereo frames expected
        std::size_t tolerance;  // of them
    } cases[] = {
        {song, 2.0, 2 * 44100, 0},
        {song, std::numeric_limits<double>::infinity(), 3 * 44100, 1024},
        {silentMovie, std::numeric_limits<double>::infinity(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.filename().string() + " for " + std::to_string(c.seconds));
        Result<PreviewSound> sound = PreviewSound::ofFile(c.file, c.seconds);
        ASSERT_TRUE(sound.ok()) << describe(sound.error());
        const std::size_t frames = sound->samples.size() / PreviewSound::kChannels;
        EXPECT_NEAR(static_cast<double>(frames), static_cast<double>(c.frames),
                    static_cast<double>(c.tolerance));
        if (frames < 2 * 44100) continue;
        test::AudioInfo heard{"", PreviewSound::kSampleRate, 1, {}};
        for (std::size_t i = 0; i < frames; ++i) {
            heard.mono.push_back((sound->samples[2 * i] + sound->samples[2 * i + 1]) /
                                 (2.0f * 32767.0f));
        }
        EXPECT_NEAR(heard.pitch(0.1, 0.9), 220, 10);
        EXPECT_NEAR(heard.pitch(1.1, 1.9), 440, 10);
    }
    EXPECT_FALSE(PreviewSound::ofFile(dir.write("notes.m4a", "not a song")).ok());
}

}  // namespace
}  // namespace sorvida
