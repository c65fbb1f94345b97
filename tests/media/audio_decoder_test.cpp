// SPDX-License-Identifier: GPL-3.0-or-later
// Cutting a stretch out of a file's first audio stream: exact samples where
// nothing needs converting, the right place in time where something does,
// and what is left when the file breaks off.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "cli/english.h"
#include "media/ffmpeg.h"
#include "media/audio_decoder.h"
#include "support/audio_fixtures.h"

extern "C" {
#include <libavutil/error.h>
}

namespace sorvida::media {
namespace {

namespace fs = std::filesystem;

struct Decoded {
    std::vector<float> samples;
    bool failed = false;
};

Decoded decode(const fs::path& file, double from, double to, AudioFormat format) {
    Result<AudioDecoder> decoder = AudioDecoder::open(file);
    EXPECT_TRUE(decoder.ok()) << (decoder ? "" : describe(decoder.error()));
    Decoded d;
    if (!decoder) {
        return d;
    }
    EXPECT_TRUE(decoder->start(from, to, format).ok());
    for (auto block = decoder->next(); !block.empty(); block = decoder->next()) {
        d.samples.insert(d.samples.end(), block.begin(), block.end());
    }
    d.failed = decoder->failed();
    return d;
}

std::vector<float> noise(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (float& x : v) {
        x = u(rng);
    }
    return v;
}

std::size_t loudest(const std::vector<float>& v) {
    return static_cast<std::size_t>(
        std::max_element(v.begin(), v.end(),
                         [](float a, float b) { return std::fabs(a) < std::fabs(b); }) -
        v.begin());
}

TEST(AudioDecoder, MonoFloatAtTheRequestedRatePassesThroughUnchanged) {
    const fs::path dir = test::scratchFolder("decoder-passthrough");
    const std::vector<float> input = noise(60 * 22050, 1);
    test::writeWav(dir / "noise.wav", input, 22050, 1);

    const Decoded d = decode(dir / "noise.wav", 10, 50, {22050, 1});
    EXPECT_FALSE(d.failed);
    ASSERT_EQ(d.samples.size(), 40u * 22050);
    EXPECT_TRUE(std::equal(d.samples.begin(), d.samples.end(), input.begin() + 10 * 22050));
}

TEST(AudioDecoder, WhatFollowsTheStretchIsNotRead) {
    const fs::path dir = test::scratchFolder("decoder-after");
    std::vector<float> a = noise(60 * 22050, 2);
    std::vector<float> b = a;
    std::fill(b.begin() + 50 * 22050, b.end(), 0.9f);
    test::writeWav(dir / "a.wav", a, 22050, 1);
    test::writeWav(dir / "b.wav", b, 22050, 1);
    EXPECT_EQ(decode(dir / "a.wav", 10, 50, {22050, 1}).samples,
              decode(dir / "b.wav", 10, 50, {22050, 1}).samples);
}

// A click at 20 s must come out 10 s into a stretch starting at 10 s, whatever
// the container, codec, rate and channel count.
TEST(AudioDecoder, ConvertedStretchKeepsItsPlaceInTime) {
    struct Case {
        const char* name;
        int rate;
        int channels;
        std::optional<test::Container> container;  // nothing: WAV
        std::size_t tolerance;                     // output samples
    };
    const Case cases[] = {
        {"44.1 kHz stereo WAV", 44100, 2, std::nullopt, 1},
        {"48 kHz mono WAV", 48000, 1, std::nullopt, 1},
        {"M4A", 44100, 2, test::Container::m4a, 2},
        {"MP3", 44100, 2, test::Container::mp3, 2},
        {"movie", 44100, 2, test::Container::movie, 2},
    };
    const fs::path dir = test::scratchFolder("decoder-place");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> mono(static_cast<std::size_t>(25 * c.rate), 0.0f);
        for (int i = 0; i < 20; ++i) {
            mono[20 * c.rate + i] = 0.8f;
        }
        const std::vector<float> interleaved = test::spread(mono, c.channels);
        fs::path file = dir / c.name;
        if (c.container) {
            // The ffmpeg command picks the container by the name's ending.
            file += *c.container == test::Container::mp3   ? ".mp3"
                    : *c.container == test::Container::m4a ? ".m4a"
                                                           : ".mp4";
            test::encodeWith(*c.container, file, interleaved, c.rate, c.channels);
        } else {
            file += ".wav";
            test::writeWav(file, interleaved, c.rate, c.channels);
        }
        const Decoded d = decode(file, 10, 50, {22050, 1});
        EXPECT_FALSE(d.failed);
        ASSERT_NEAR(static_cast<double>(d.samples.size()), 15.0 * 22050, 1200);
        const std::size_t peak = loudest(d.samples);
        EXPECT_NEAR(static_cast<double>(peak), 10.0 * 22050 + 5,
                    static_cast<double>(c.tolerance) + 5);
        EXPECT_GT(std::fabs(d.samples[peak]), 0.3f);
    }
}

TEST(AudioDecoder, StereoOutputAtAnOffset) {
    const fs::path dir = test::scratchFolder("decoder-stereo");
    const std::vector<float> input = noise(8 * 22050, 3);
    test::writeWav(dir / "mono.wav", input, 22050, 1);
    const Decoded d = decode(dir / "mono.wav", 2, 3, {44100, 2});
    ASSERT_EQ(d.samples.size(), 2u * 44100);
    for (std::size_t i = 0; i < d.samples.size(); i += 2) {
        ASSERT_EQ(d.samples[i], d.samples[i + 1]);
    }
}

TEST(AudioDecoder, AFileCutOffKeepsWhatCameBefore) {
    const fs::path dir = test::scratchFolder("decoder-cut");
    const std::vector<float> input = test::tone(440, 40, 44100);
    test::encodeWith(test::Container::m4a, dir / "whole.m4a", input, 44100, 1);
    const auto size = fs::file_size(dir / "whole.m4a");
    fs::copy_file(dir / "whole.m4a", dir / "cut.m4a");
    fs::resize_file(dir / "cut.m4a", size * 6 / 10);

    const Decoded d = decode(dir / "cut.m4a", 10, 50, {22050, 1});
    // About 24 s of the 40 are left; everything from 10 s up to there arrives.
    EXPECT_GT(d.samples.size(), 12u * 22050);
    EXPECT_LT(d.samples.size(), 16u * 22050);
}

TEST(AudioDecoder, FilesWithoutSound) {
    const fs::path dir = test::scratchFolder("decoder-nosound");
    test::encodeWith(test::Container::silentMovie, dir / "silent.mp4",
                     std::vector<float>(22050 * 2), 22050, 1);
    Result<AudioDecoder> movie = AudioDecoder::open(dir / "silent.mp4");
    ASSERT_TRUE(movie.ok());
    EXPECT_FALSE(movie->hasAudio());
    EXPECT_FALSE(movie->start(0, 1, {22050, 1}).ok());
    EXPECT_TRUE(movie->next().empty());

    std::ofstream(dir / "notes.txt") << "not a sound at all\n";
    EXPECT_FALSE(AudioDecoder::open(dir / "notes.txt").ok());
    EXPECT_FALSE(AudioDecoder::open(dir / "missing.wav").ok());
}

TEST(AudioDecoder, ReportsItsDuration) {
    const fs::path dir = test::scratchFolder("decoder-duration");
    test::writeWav(dir / "three.wav", std::vector<float>(3 * 8000), 8000, 1);
    Result<AudioDecoder> d = AudioDecoder::open(dir / "three.wav");
    ASSERT_TRUE(d.ok());
    ASSERT_TRUE(d->duration().has_value());
    EXPECT_NEAR(*d->duration(), 3.0, 1e-6);
}

// Only a regular file is opened, and what is not one is refused at once: a
// FIFO without a writer would block a plain open() for ever (this test then
// hangs). Messages name the file by its name, not its folder.
TEST(AudioDecoder, OpensOnlyRegularFilesAndNamesThem) {
    const fs::path dir = test::scratchFolder("decoder-regular");
    ASSERT_EQ(::mkfifo((dir / "pipe.wav").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.wav");
    struct Case {
        fs::path file;
        Error::Kind kind;
        std::string message;
    } cases[] = {
        {dir / "pipe.wav", Error::Kind::badInput, "cannot open pipe.wav: not a regular file"},
        {dir / "folder.wav", Error::Kind::badInput, "cannot open folder.wav: not a regular file"},
        {"/dev/zero", Error::Kind::badInput, "cannot open zero: not a regular file"},
        {dir / "missing.wav", Error::Kind::notFound,
         "cannot open missing.wav: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        Result<AudioDecoder> d = AudioDecoder::open(c.file);
        ASSERT_FALSE(d.ok());
        EXPECT_EQ(describe(d.error()), c.message);
        EXPECT_EQ(d.error().kind, c.kind);
    }

    // Data that is no sound: FFmpeg's own reason and code, about the file.
    std::ofstream(dir / "notes.wav") << "not a sound at all\n";
    const std::vector<std::uint8_t> bytes{'n', 'o', 't', 'e', 's'};
    auto expectNotSound = [](const Result<AudioDecoder>& notSound) {
        ASSERT_FALSE(notSound.ok());
        const Error& e = notSound.error();
        EXPECT_EQ(describe(e), "cannot open notes.wav: " + media::errorText(AVERROR_INVALIDDATA));
        EXPECT_EQ(e.path.filename(), "notes.wav");
        EXPECT_EQ(e.kind, Error::Kind::badInput);
        EXPECT_EQ(e.code, AVERROR_INVALIDDATA);
    };
    expectNotSound(AudioDecoder::open(dir / "notes.wav"));
    expectNotSound(AudioDecoder::open(bytes, "notes.wav"));
}

// A playlist or a concatenation script names other files; FFmpeg would open
// them and play their sound. Whatever the list is called, it is refused, from
// a file and from memory alike.
TEST(AudioDecoder, RefusesListsThatNameOtherFiles) {
    const fs::path dir = test::scratchFolder("decoder-lists");
    const fs::path song = dir / "song.m4a";
    test::encodeWith(test::Container::m4a, song, test::tone(440, 3, 44100), 44100, 1);
    test::writeWav(dir / "song.wav", test::tone(440, 3, 44100), 44100, 1);
    ASSERT_TRUE(AudioDecoder::open(song).ok());
    auto hls = [](const fs::path& entry) {
        return "#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:3,\n" + entry.string() +
               "\n#EXT-X-ENDLIST\n";
    };
    const struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"list.m3u8", hls(song)},
        {"list.mp3", hls(song)},
        {"relative.m3u8", hls("song.m4a")},
        {"wav.m3u8", hls(dir / "song.wav")},
        {"list.ffconcat", "ffconcat version 1.0\nfile '" + song.string() + "'\n"},
        {"list.m4a", "ffconcat version 1.0\nfile song.m4a\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir / c.name) << c.text;
        Result<AudioDecoder> fromFile = AudioDecoder::open(dir / c.name);
        ASSERT_FALSE(fromFile.ok());
        const std::string said = describe(fromFile.error());
        EXPECT_EQ(said.rfind("cannot open " + std::string(c.name) + ": ", 0), 0u) << said;
        EXPECT_EQ(said.find(dir.string()), std::string::npos) << said;
        EXPECT_EQ(fromFile.error().kind, Error::Kind::badInput);
        const std::vector<std::uint8_t> bytes(c.text.begin(), c.text.end());
        EXPECT_FALSE(AudioDecoder::open(bytes, c.name).ok());
    }
}

// Samples that are not numbers, infinite or absurdly loud come out as
// silence or held at ±64; the rest of the song is untouched, passed through
// or converted.
TEST(AudioDecoder, NonFiniteAndAbsurdSamplesAreMadeSafe) {
    const fs::path dir = test::scratchFolder("decoder-nan");
    std::vector<float> input = noise(4 * 22050, 4);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        std::size_t at;
        float value, want;
    } bad[] = {
        {1000, nan, 0}, {2000, inf, 0}, {3000, -inf, 0}, {4000, 1e30f, 64}, {5000, -3e38f, -64}};
    for (const auto& b : bad) {
        input[b.at] = b.value;
    }
    test::writeWav(dir / "bad.wav", input, 22050, 1);

    const Decoded same = decode(dir / "bad.wav", 0, 4, {22050, 1});
    ASSERT_EQ(same.samples.size(), input.size());
    std::vector<float> want = input;
    for (const auto& b : bad) {
        want[b.at] = b.want;
    }
    EXPECT_EQ(same.samples, want);

    // Converted, everything is in range, and a second after the last bad
    // sample the sound is exactly that of the song without them.
    std::vector<float> clean = noise(4 * 22050, 4);
    test::writeWav(dir / "clean.wav", clean, 22050, 1);
    const Decoded converted = decode(dir / "bad.wav", 0, 4, {44100, 2});
    const Decoded reference = decode(dir / "clean.wav", 0, 4, {44100, 2});
    ASSERT_EQ(converted.samples.size(), reference.samples.size());
    EXPECT_TRUE(std::all_of(converted.samples.begin(), converted.samples.end(),
                            [](float v) { return std::isfinite(v) && std::fabs(v) <= 64; }));
    EXPECT_TRUE(std::equal(converted.samples.begin() + 2 * 44100, converted.samples.end(),
                           reference.samples.begin() + 2 * 44100));
}

}  // namespace
}  // namespace sorvida::media
