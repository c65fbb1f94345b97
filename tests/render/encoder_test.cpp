// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/english.h"
#include "movie/encoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <limits>

#include "media/movie_writer.h"
#include "movie/sound_track.h"
#include "support/audio_fixtures.h"
#include "support/movie_fixtures.h"
#include "support/scratch.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace sorvida {
namespace {

namespace fs = std::filesystem;
using test::probeMovie;
using test::tinyJob;

// Everything in a folder that is not `keep`: leftovers of a run.
std::vector<fs::path> othersIn(const fs::path& dir, const fs::path& keep = {}) {
    // The listing is one level deep, so a leftover folder counts but its contents do not. Paths
    // are compared as spelled, so `keep` must be built from the same `dir`. The default empty path
    // equals no entry, so then everything in the folder is returned.
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path() != keep) {
            out.push_back(e.path());
        }
    }
    return out;
}

// Runs one encode with fresh stepped grey frames and no stop token. `progress` may be null; when
// given, values are appended and never cleared, so a caller that checks the whole list needs a new
// vector for each run.
Result<fs::path> make(const RenderJob& job, const fs::path& path,
                      std::vector<double>* progress = nullptr) {
    test::SteppedGreyFrames frames;
    return encodeMovie(job, frames, path, [&](double p) {
        if (progress) {
            progress->push_back(p);
        }
    });
}

// The product is rounded up so that a last part of a frame still gets a picture: 30 × 10.01 =
// 300.3 gives 301, and 30 × 0.01 = 0.3 gives 1. A whole product must not gain a frame, even where
// the duration is inexact, as with 1/3 s giving 10. Zero length gives no frames.
TEST(FrameCount, IsFpsTimesDurationRoundedUp) {
    struct Case {
        int fps;
        double duration;
        int frames;
    } cases[] = {{30, 10.01, 301}, {30, 10.0, 300}, {30, 1.0, 30},    {30, 0.01, 1},
                 {30, 0.0, 0},     {24, 2.5, 60},   {30, 1.0 / 3, 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(frameCount(c.fps, c.duration), c.frames) << c.fps << " fps, " << c.duration;
    }
}

// The expected cut is start, length, fade. The rows fit start = the asked start held between 0 and
// song − 1, length = the smaller of the video and what is left of the song, and fade = the smaller
// of 2 s and a third of the length. For {5, 12, 20}: the start is 4, the length 5 − 4 = 1, the
// fade 1/3.
TEST(SoundCut, ClampsTheStartAndTrimsToTheVideo) {
    struct Case {
        double song, start, video;
        SoundCut cut;
    } cases[] = {
        // A start past the song's end is pulled back to 1 s before it.
        {5, 12, 20, {4, 1, 1.0 / 3}},
        // The usual case: a long song, a 15 s video, a 2 s fade.
        {180, 30, 15, {30, 15, 2}},
        // A negative start is the song's beginning.
        {60, -3, 10, {0, 10, 2}},
        // A song shorter than the video leaves the rest silent.
        {4, 0, 10, {0, 4, 4.0 / 3}},
        // A song under a second: from its start, as long as it is.
        {0.5, 2, 10, {0, 0.5, 0.5 / 3}},
        // A length of unknown extent: only the video bounds it.
        {std::numeric_limits<double>::infinity(), 7, 3, {7, 3, 1}},
    };
    for (const Case& c : cases) {
        SoundCut got = cutSound(c.song, c.start, c.video);
        EXPECT_DOUBLE_EQ(got.start, c.cut.start) << c.song << " " << c.start << " " << c.video;
        EXPECT_DOUBLE_EQ(got.length, c.cut.length) << c.song << " " << c.start << " " << c.video;
        EXPECT_DOUBLE_EQ(got.fade, c.cut.fade) << c.song << " " << c.start << " " << c.video;
    }
}

// Time runs from the start of the cut, not of the song, so the 30 plays no part here. The ramp
// begins at length − fade = 13 and the gain is (15 − t) / 2, so t = 13.5 gives 0.75. Past the end
// it stays at 0 and does not go negative.
TEST(SoundCut, FullVolumeThenALinearRampToSilence) {
    const SoundCut cut{30, 15, 2};
    struct Case {
        double t, gain;
    } cases[] = {{0, 1},    {12.99, 1},   {13, 1}, {13.5, 0.75},
                 {14, 0.5}, {14.5, 0.25}, {15, 0}, {16, 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(fadeGain(cut, c.t), c.gain, 1e-9) << c.t;
    }
}

// A chosen file's path comes back as given, with no check here that it exists and whether or not
// its length is known.
TEST(AudioSource, FollowsTheMusicChoice) {
    EXPECT_EQ(audioSource(MusicChoice::none(120)), std::nullopt);
    EXPECT_EQ(audioSource(MusicChoice::file("/some/song.mp3", 100)), fs::path("/some/song.mp3"));
    EXPECT_EQ(audioSource(MusicChoice::file("/some/song.mp3", std::nullopt)),
              fs::path("/some/song.mp3"));
    // One of our own tracks whose file cannot be found means no sound source. A chosen file that
    // is gone is treated differently: its path is still returned, and the encode then fails with
    // notFound.
    Track missing;
    missing.id = "missing";
    missing.file = "no-such-song-anywhere.m4a";
    EXPECT_EQ(audioSource(MusicChoice::ours(missing)), std::nullopt);
}

// The durations give 30, 31 and 75 frames. All three runs write to the same path, so the second
// and third also replace the movie before them.
TEST(EncodeMovie, WritesH264HighAtTheJobsSizeRateAndFrameCount) {
    struct Case {
        double duration;
        Shape shape;
    } cases[] = {{1.0, Shape::square}, {1.01, Shape::landscape}, {2.5, Shape::portrait}};
    Scratch tmp("encoder-shape");
    const fs::path dir = tmp.path();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s, " << rawValue(c.shape));
        const fs::path path = dir / "movie.mp4";
        std::vector<double> progress;
        ASSERT_TRUE(make(tinyJob(c.duration, MusicChoice::none(120), 0, c.shape), path, &progress));

        test::MovieInfo m = probeMovie(path);
        ASSERT_TRUE(m.video);
        EXPECT_FALSE(m.audio) << "music none has no sound track";
        EXPECT_TRUE(m.indexFirst) << "+faststart puts the index first";
        const test::VideoInfo& v = *m.video;
        EXPECT_EQ(v.codec, "h264");
        EXPECT_EQ(v.profile, FF_PROFILE_H264_HIGH);
        EXPECT_EQ(v.width, pixelSize(c.shape).width);
        EXPECT_EQ(v.height, pixelSize(c.shape).height);
        EXPECT_DOUBLE_EQ(v.fps, 30.0);
        EXPECT_EQ(v.primaries, AVCOL_PRI_BT709);
        EXPECT_EQ(v.transfer, AVCOL_TRC_BT709);
        EXPECT_EQ(v.matrix, AVCOL_SPC_BT709);
        // Limited range: 8-bit luma runs from 16 to 235. A player that is told the wrong range
        // shows washed-out or crushed greys.
        EXPECT_EQ(v.range, AVCOL_RANGE_MPEG);

        const int n = frameCount(30, c.duration);
        ASSERT_EQ(static_cast<int>(v.pts.size()), n);
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(v.pts[static_cast<std::size_t>(i)], i / 30.0, 1e-4) << "frame " << i;
        }
        ASSERT_FALSE(v.keyframes.empty());
        EXPECT_EQ(v.keyframes.front(), 0.0);
        // Keyframes at most 2 s apart keep seeking quick. This loop measures only the gaps between
        // keyframes; the check after it covers the stretch from the last one to the end. At 75
        // frames the last picture is at 74/30 ≈ 2.47 s, so a single keyframe at 0 would fail
        // there.
        for (std::size_t k = 1; k < v.keyframes.size(); ++k) {
            EXPECT_LE(v.keyframes[k] - v.keyframes[k - 1], 2.0 + 1e-6);
        }
        EXPECT_LE(v.pts.back() - v.keyframes.back(), 2.0 + 1e-6);

        // Progress: after the first frame and every 15, then 1.0 once the
        // file is complete.
        std::vector<double> expected{1.0 / n};
        // For 31 frames the list is 1/31, 15/31, 30/31, 1.0. When the count is a multiple of 15
        // the last frame already reports 1.0, and the finished file reports it again: 30 frames
        // give 1/30, 0.5, 1.0, 1.0.
        for (int k = 15; k <= n; k += 15) {
            expected.push_back(double(k) / n);
        }
        expected.push_back(1.0);
        EXPECT_EQ(progress, expected);
        EXPECT_TRUE(othersIn(dir, path).empty()) << "no partial file stays behind";
    }
}

TEST(EncodeMovie, AtTheSizeItsFramesAreDrawn) {
    // A renderer drawing a preview's small frames makes a small video, not
    // small frames in the destination's pictures.
    struct SmallFrames : test::SteppedGreyFrames {
        // The encoder must take its picture size from the frame source and not from the job, whose
        // landscape shape has a size of its own.
        PixelSize frameSize(const RenderJob&) const override { return {540, 304}; }
    } frames;
    Scratch tmp("encoder-small");
    const fs::path path = tmp.path() / "movie.mp4";
    ASSERT_TRUE(encodeMovie(tinyJob(0.5, MusicChoice::none(120), 0, Shape::landscape), frames, path,
                            [](double) {}));
    const test::MovieInfo m = probeMovie(path);
    ASSERT_TRUE(m.video);
    EXPECT_EQ(m.video->width, 540);
    EXPECT_EQ(m.video->height, 304);
    // 0.5 s at 30 fps: each frame is drawn once, with none repeated or left out.
    EXPECT_EQ(frames.framesDrawn, 15);
}

TEST(EncodeMovie, FramesArriveInOrderAtTheirTimes) {
    Scratch tmp("encoder-order");
    const fs::path path = tmp.path() / "movie.mp4";
    ASSERT_TRUE(make(tinyJob(1.0), path));
    // Each frame has its own known grey, so the luma at the centre tells which frame was decoded
    // at that place. The margin of 3 allows for lossy compression.
    std::vector<int> lumas = test::centreLumas(path);
    ASSERT_EQ(lumas.size(), 30u);
    for (int n = 0; n < 30; ++n) {
        EXPECT_NEAR(lumas[static_cast<std::size_t>(n)], test::SteppedGreyFrames::lumaOf(n), 3)
            << "frame " << n;
    }
}

// Gives the sound tests a five-second song in a folder of their own. `dir_` and `song_` are paths
// inside the folder that `tmp_` owns, so they are of use only while `tmp_` is held; it is a
// pointer because the folder is made in SetUp and not with the fixture.
class SoundTrackTest : public testing::Test {
  protected:
    // Each test has its own folder: the test runner may run them side by side.
    void SetUp() override {
        tmp_ = std::make_unique<Scratch>("encoder-sound");
        dir_ = tmp_->path();
        song_ = dir_ / "song.m4a";
        // The tests rely on the five seconds: a start of 12 is pulled back to 4, where the last
        // second of the song begins.
        test::makeSteppedSong(song_, 5.0);
    }
    std::unique_ptr<Scratch> tmp_;
    fs::path dir_;
    fs::path song_;
};

TEST(EncodeMovie, FramesAreComposedAtTheComposersNiceness) {
    // x264's threads have the cores first: every frame is made by a thread
    // at least as nice as the composer's.
    struct Recorded : test::SteppedGreyFrames {
        // Filled from whichever thread composes, without a lock, so it relies on calls to frameYuv
        // not overlapping. It is read only after encodeMovie has returned.
        std::vector<int> niceness;
        void frameYuv(int n, const YuvPlanes& out) override {
            // On Linux, PRIO_PROCESS with a thread id gives the niceness of that one thread, and 0
            // in its place would ask about the calling thread too. A higher number means a lower
            // priority, hence the "at least" in the check below.
            niceness.push_back(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())));
            SteppedGreyFrames::frameYuv(n, out);
        }
    } frames;
    Scratch tmp("encoder-nice");
    // The progress callback is left empty, which encodeMovie has to accept.
    ASSERT_TRUE(encodeMovie(tinyJob(0.5), frames, tmp.path() / "movie.mp4", {}));
    ASSERT_EQ(frames.niceness.size(), 15u);
    EXPECT_THAT(frames.niceness, testing::Each(testing::Ge(kComposerNiceness)));
}

TEST_F(SoundTrackTest, CutTrimmedFadedAndResampled) {
    // Second k of the song sounds at 220 × (k + 1) Hz, so the pitch tells
    // where in the song the sound track starts.
    struct Case {
        double musicStart, video;
        double length;  // of the sound track
        double pitch;   // heard at its start
    } cases[] = {
        {0, 2, 2, 220},
        {1.5, 1, 1, 440},
        {-3, 1, 1, 220},   // a negative start is 0
        {12, 2, 1, 1100},  // past the end: 1 s before the end, and only 1 s left
    };
    // The last row traced: the start 12 becomes 5 − 1 = 4, which leaves 5 − 4 = 1 s of song for a
    // 2 s video, and second 4 sounds at 220 × 5 = 1100 Hz.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.musicStart << ", video " << c.video);
        const fs::path path = dir_ / "movie.mp4";
        ASSERT_TRUE(make(tinyJob(c.video, MusicChoice::file(song_, 120), c.musicStart), path));
        test::MovieInfo m = probeMovie(path);
        ASSERT_TRUE(m.audio);
        const test::AudioInfo& a = *m.audio;
        EXPECT_EQ(a.codec, "aac");
        EXPECT_EQ(a.sampleRate, 44100);
        EXPECT_EQ(a.channels, 2);
        EXPECT_NEAR(a.seconds(), c.length, 0.03);
        // The limit comes from the frames really written, since sound that outlasts the pictures
        // would lengthen the movie.
        EXPECT_LE(a.seconds(), m.video->pts.size() / 30.0 + 0.001) << "never longer than the video";
        // The window lies before the fade, which for a 1 s cut starts at about 0.67 s, and within
        // one second of the song: from a start of 1.5 it covers 1.55 to 1.75. The 5% margin is
        // well below the 220 Hz between steps.
        EXPECT_NEAR(a.pitch(0.05, 0.25), c.pitch, c.pitch * 0.05);
    }
}

TEST_F(SoundTrackTest, LevelFallsLinearlyOverTheLastSeconds) {
    // A 3 s video: full level for 2 s, then a 1 s ramp (length ÷ 3) to silence.
    const fs::path path = dir_ / "fade.mp4";
    ASSERT_TRUE(make(tinyJob(3.0, MusicChoice::file(song_, 120), 0), path));
    test::MovieInfo m = probeMovie(path);
    ASSERT_TRUE(m.audio);
    const test::AudioInfo& a = *m.audio;
    // Measured wholly before the ramp starts at 2 s. The music starts at 0, so the same window of
    // the song itself can be compared with it.
    const double full = a.rms(0.2, 1.8);
    const double song = probeMovie(song_).audio->rms(0.2, 1.8);
    EXPECT_NEAR(full / song, 1.0, 0.05) << "volume 1 before the fade";
    struct Case {
        double at, level;
    } cases[] = {{1.9, 1.0}, {2.25, 0.75}, {2.5, 0.5}, {2.75, 0.25}, {2.97, 0.03}};
    for (const Case& c : cases) {
        // Dividing by the full level takes out the song's own loudness and leaves the gain. On a
        // straight ramp the level over a short window is close to the gain at its middle: at 2.25
        // s that is 3 − 2.25 = 0.75. The last window ends exactly with the sound, at 3 s.
        EXPECT_NEAR(a.rms(c.at - 0.03, c.at + 0.03) / full, c.level, 0.06) << "at " << c.at;
    }
}

TEST_F(SoundTrackTest, AVideosSoundIsUsedAndASilentVideoIsRefused) {
    const fs::path withSound = dir_ / "clip.mp4";
    const fs::path silent = dir_ / "silent.mp4";
    test::makeMovie(withSound, 2.0, true);
    test::makeMovie(silent, 2.0, false);

    // The output gets a folder of its own because `dir_` already holds the song and both clips,
    // which the check for leftovers would list.
    Scratch tmp("encoder-video-sound");
    const fs::path out = tmp.path();
    const fs::path path = out / "movie.mp4";
    ASSERT_TRUE(make(tinyJob(1.0, MusicChoice::file(withSound, std::nullopt)), path));
    test::MovieInfo m = probeMovie(path);
    ASSERT_TRUE(m.audio);
    EXPECT_NEAR(m.audio->pitch(0.1, 0.6), 440, 20);

    // The earlier movie stays where it was: a failed make replaces nothing.
    const auto before = fs::file_size(path);
    Result<fs::path> r = make(tinyJob(1.0, MusicChoice::file(silent, std::nullopt)), path);
    ASSERT_FALSE(r);
    // A video without sound has its own error kind, so it can be told apart from a file that
    // cannot be read, which gives badInput.
    EXPECT_EQ(r.error().kind, Error::Kind::noSound);
    EXPECT_EQ(describe(r.error()), "That video has no sound to use.");
    EXPECT_EQ(fs::file_size(path), before);
    EXPECT_TRUE(othersIn(out, path).empty()) << "no partial file stays behind";
}

// A float song with samples that are not numbers or are infinite: they are
// silence, and the make goes through with the song's tone. One with absurdly
// loud samples (held at ±64) is made as well.
TEST_F(SoundTrackTest, BrokenSamplesAreSilenceNotAFailedMake) {
    struct Case {
        const char* name;
        float bad, other;
        bool tone;  // the tone is still what is heard
    } cases[] = {
        {"not numbers", std::numeric_limits<float>::quiet_NaN(),
         -std::numeric_limits<float>::infinity(), true},
        {"absurdly loud", 1e30f, -3e38f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two samples in every thousand are spoiled, few enough for the tone to remain measurable.
        // The loop's bound is on i + 100, which keeps the second write inside the vector.
        std::vector<float> samples = test::tone(440, 2, 44100);
        for (std::size_t i = 100; i + 100 < samples.size(); i += 1000) {
            samples[i] = c.bad;
            samples[i + 100] = c.other;
        }
        const fs::path song = dir_ / "broken.wav";
        test::writeWav(song, samples, 44100, 1);
        const fs::path path = dir_ / "movie.mp4";
        Result<fs::path> made = make(tinyJob(1.0, MusicChoice::file(song, 120)), path);
        ASSERT_TRUE(made) << describe(made.error());
        test::MovieInfo m = probeMovie(path);
        ASSERT_TRUE(m.audio);
        EXPECT_NEAR(m.audio->seconds(), 1.0, 0.03);
        // Loud samples are held and not silenced, so their spikes sit on top of the tone and its
        // pitch is not checked. The length is checked for both.
        if (c.tone) {
            EXPECT_NEAR(m.audio->pitch(0.1, 0.6), 440, 20);
        }
    }
}

TEST(EncodeMovie, FailuresAreSentencesAndLeaveNoFile) {
    Scratch tmp("encoder-failures");
    const fs::path dir = tmp.path();
    // Serves two cases: as a parent that is not a folder, and as a song that is not one. The
    // temporary stream closes at the end of the statement, so the text is on disk before anything
    // reads it.
    std::ofstream(dir / "a-file") << "not a folder";
    // A playlist naming a real song, called as a song is: never followed.
    Scratch songs("encoder-failures-songs");
    // The playlist and its song live apart from `dir`, which must hold nothing but `a-file` when
    // the leftovers are counted.
    test::makeSteppedSong(songs.path() / "song.m4a", 2.0);
    std::ofstream(songs.path() / "list.mp3")
        << "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\n"
        << (songs.path() / "song.m4a").string() << "\n#EXT-X-ENDLIST\n";
    using Kind = Error::Kind;
    struct Case {
        std::string name;
        fs::path path;
        MusicChoice music;
        Kind kind;
        // Only the beginning is compared, because several of these messages go on with words from
        // the system or from FFmpeg.
        std::string startsWith;
    } cases[] = {
        {"missing folder", dir / "no" / "such" / "folder" / "movie.mp4", MusicChoice::none(120),
         Kind::notFound,
         "The video could not be made: could not write to “" + (dir / "no/such/folder").string() +
             "” ("},
        {"folder is a file", dir / "a-file" / "movie.mp4", MusicChoice::none(120), Kind::notFound,
         "The video could not be made: could not write to “" + (dir / "a-file").string() + "” ("},
        {"output is a folder", dir, MusicChoice::none(120), Kind::badInput,
         "The video could not be made: “" + dir.filename().string() + "” is not a regular file"},
        {"output is a device", "/dev/null", MusicChoice::none(120), Kind::badInput,
         "The video could not be made: “null” is not a regular file"},
        {"missing song", dir / "movie.mp4", MusicChoice::file(dir / "gone.mp3", 100),
         Kind::notFound, "The sound of “gone.mp3” could not be read: No such file or directory."},
        {"not a song", dir / "movie.mp4", MusicChoice::file(dir / "a-file", 100), Kind::badInput,
         "The sound of “a-file” could not be read: Invalid data"},
        {"a playlist", dir / "movie.mp4", MusicChoice::file(songs.path() / "list.mp3", 100),
         Kind::badInput,
         "The sound of “list.mp3” could not be read: not a single song or video file"},
        {"a folder", dir / "movie.mp4", MusicChoice::file(dir, 100), Kind::badInput,
         "The sound of “" + dir.filename().string() + "” could not be read: not a regular file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<fs::path> r = make(tinyJob(0.5, c.music), c.path);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind, c.kind);
        const std::string said = describe(r.error());
        // rfind from position 0 can match only at the very start, so this asks whether `said`
        // begins with the expected text.
        EXPECT_EQ(said.rfind(c.startsWith, 0), 0u) << said;
        EXPECT_FALSE(fs::exists(dir / "movie.mp4"));
        // This also shows that missing parent folders are not created: a folder `no` would be
        // listed here.
        EXPECT_EQ(othersIn(dir, dir / "a-file").size(), 0u) << "no partial file stays behind";
    }
}

TEST(EncodeMovie, AStopEndsTheRunBetweenFramesAndLeavesNoFile) {
    Scratch tmp("encoder-stop");
    const fs::path dir = tmp.path();
    const fs::path path = dir / "movie.mp4";
    std::ofstream(path) << "an older file at the same name";
    // Frames that ask for the stop once the fifth is drawn, as quitting would.
    struct StoppingFrames final : test::SteppedGreyFrames {
        // The source lives in the frames so that drawing can request the stop, while encodeMovie
        // is given only its token.
        std::stop_source source;
        void frameYuv(int n, const YuvPlanes& out) override {
            SteppedGreyFrames::frameYuv(n, out);
            // Frames count from 0, so n = 4 is the fifth. The stop is asked for after it has been
            // drawn, from inside the frame call.
            if (n == 4) {
                source.request_stop();
            }
        }
    } frames;
    const RenderJob job = tinyJob(4.0);
    std::vector<double> progress;
    Result<fs::path> r = encodeMovie(
        job, frames, path, [&](double p) { progress.push_back(p); }, frames.source.get_token());
    ASSERT_FALSE(r);
    EXPECT_EQ(describe(r.error()), "The video could not be made: stopped before the end");
    // Frames already in flight when the stop comes may still be drawn, so the limit is the five,
    // the queue's depth and a margin of two, not exactly five.
    EXPECT_LE(frames.framesDrawn, 5 + kFramesInFlight + 2)
        << "composing stops with the encoder, long before 120";
    // How many reports come before the stop depends on timing, so none at all is fine. A 1.0 would
    // claim a complete movie.
    EXPECT_TRUE(progress.empty() || progress.back() < 1.0);
    // The older file must be intact to the last byte, so the new movie cannot have been written
    // straight over it.
    std::ifstream kept(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}),
              "an older file at the same name");
    EXPECT_EQ(othersIn(dir, path).size(), 0u) << "no partial file stays behind";
}

TEST(EncodeMovie, ReplacesAnExistingFile) {
    Scratch tmp("encoder-replace");
    const fs::path dir = tmp.path();
    // The spaces and extra dots in the name must come through unchanged, with .mp4 still taken as
    // the ending.
    const fs::path path = dir / "Sorvida 05-03-2026 14.07.09.mp4";
    std::ofstream(path) << "an older file at the same name";
    ASSERT_TRUE(make(tinyJob(0.5), path));
    // The old text could not be read as a movie, so finding 15 frames (0.5 s × 30) proves that the
    // file was replaced.
    test::MovieInfo m = probeMovie(path);
    ASSERT_TRUE(m.video);
    EXPECT_EQ(m.video->pts.size(), 15u);
}

TEST(MovieWriter, AFullDiskIsAFailureWithTheSystemsWords) {
    // /dev/full takes the file but refuses every byte with ENOSPC.
    Result<std::unique_ptr<media::MovieWriter>> created =
        media::MovieWriter::create("/dev/full", {64, 64, 30, 1'000'000}, media::AudioSettings{});
    // The writer itself opens a device. The refusal of anything but a regular file, seen with
    // /dev/null above, belongs to encodeMovie, which is why this test goes straight to the writer.
    ASSERT_TRUE(created) << describe(created.error());
    media::MovieWriter& w = **created;
    Result<void> written = w.start();
    media::FramePtr frame = w.makeVideoFrame();
    // One video frame's worth of sound, 44100 / 30 = 1470 samples, used for both the left and the
    // right channel.
    std::vector<float> silence(44100 / 30);
    // The failure need not show at the first write, since encoders and output buffers hold data
    // back. Up to 300 frames are pushed, and the loop ends at the first error so that a later call
    // cannot replace it.
    for (int n = 0; n < 300 && written; ++n) {
        frame->pts = n;
        written = w.writeVideo(*frame);
        if (written) {
            written = w.writeAudio(silence, silence);
        }
    }
    // If every write was accepted, what is still held back has to go out here, so this is the last
    // place the error can show.
    if (written) {
        written = w.finish();
    }
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().kind, Error::Kind::storage);
    // The code keeps FFmpeg's form, the negated errno, and the message adds the system's text for
    // it.
    EXPECT_EQ(written.error().code, AVERROR(ENOSPC));
    EXPECT_NE(describe(written.error()).find("No space left on device"), std::string::npos)
        << describe(written.error());
}

}  // namespace
}  // namespace sorvida
