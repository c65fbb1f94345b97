// SPDX-License-Identifier: GPL-3.0-or-later
// The tempo of a song file: only 10 s to 50 s count, more than 8 s of them
// are needed, and anything that is not a readable sound gives nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "cli/english.h"
#include "base/files.h"
#include "music/song_reader.h"
#include "support/audio_fixtures.h"

namespace sorvida {
namespace {

namespace fs = std::filesystem;

// Clicks at `bpm` for `seconds`, mono, as one vector.
std::vector<float> clicks(double bpm, double seconds, int rate = 22050) {
    return test::clickTrain(bpm, seconds, rate);
}

std::vector<float> join(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(SongReader, TempoOfFiles) {
    const fs::path dir = test::scratchFolder("song-reader");
    struct Case {
        std::string file;
        std::function<void(const fs::path&)> make;
        std::optional<double> bpm;
    };
    const std::vector<Case> cases = {
        {"19s.wav", [](const fs::path& f) { test::writeWav(f, clicks(120, 19), 22050, 1); }, 120.0},
        {"17s.wav", [](const fs::path& f) { test::writeWav(f, clicks(120, 17), 22050, 1); },
         std::nullopt},
        {"9s.wav", [](const fs::path& f) { test::writeWav(f, clicks(120, 9), 22050, 1); },
         std::nullopt},
        {"silent.wav",
         [](const fs::path& f) { test::writeWav(f, std::vector<float>(20 * 22050), 22050, 1); },
         181.8},
        // 44.1 kHz stereo is mixed down and resampled to mono 22050 Hz.
        {"stereo.wav",
         [](const fs::path& f) {
             test::writeWav(f, test::spread(clicks(90, 22, 44100), 2), 44100, 2);
         },
         89.6},
        // The first 10 s and what follows 50 s play no part.
        {"framed.wav",
         [](const fs::path& f) {
             test::writeWav(f, join(join(clicks(140, 10), clicks(120, 40)), clicks(75, 10)), 22050,
                            1);
         },
         120.0},
        {"song.mp3",
         [](const fs::path& f) {
             test::encodeWith(test::Container::mp3, f, test::spread(clicks(140, 22, 44100), 2),
                              44100, 2);
         },
         139.5},
        {"song.m4a",
         [](const fs::path& f) {
             test::encodeWith(test::Container::m4a, f, clicks(120, 25, 44100), 44100, 1);
         },
         120.0},
        {"video.mp4",
         [](const fs::path& f) {
             test::encodeWith(test::Container::movie, f, clicks(120, 22, 48000), 48000, 1);
         },
         120.0},
        {"silent-video.mp4",
         [](const fs::path& f) {
             test::encodeWith(test::Container::silentMovie, f, std::vector<float>(22050 * 2), 22050,
                              1);
         },
         std::nullopt},
        // Samples that are not numbers or are infinite are silence, absurd
        // ones are held: the beat between them still counts.
        {"broken-samples.wav",
         [](const fs::path& f) {
             std::vector<float> v = clicks(120, 20);
             for (std::size_t i = 7; i + 300 < v.size(); i += 997) {
                 v[i] = std::numeric_limits<float>::quiet_NaN();
                 v[i + 300] = -std::numeric_limits<float>::infinity();
             }
             test::writeWav(f, v, 22050, 1);
         },
         120.0},
        {"loud.wav",
         [](const fs::path& f) {
             std::vector<float> v = clicks(120, 20);
             for (float& x : v) {
                 x *= 1e30f;
             }
             test::writeWav(f, v, 22050, 1);
         },
         120.0},
        {"notes.txt",
         [](const fs::path& f) { std::ofstream(f) << "RIFF but not really a sound\n"; },
         std::nullopt},
        {"missing.wav", [](const fs::path&) {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = dir / c.file;
        c.make(file);
        const std::optional<double> bpm = SongReader::tempoOf(file);
        ASSERT_EQ(bpm.has_value(), c.bpm.has_value()) << (bpm ? *bpm : 0.0);
        if (bpm) {
            EXPECT_EQ(*bpm, *c.bpm);
        }
        // The same bytes in memory give the same answer (checked for the
        // encoded files; the WAVs are plain and large).
        if (file.extension() != ".wav") {
            const Result<std::vector<std::uint8_t>> bytes = readFile(file);
            ASSERT_TRUE(bytes) << describe(bytes.error());
            EXPECT_EQ(SongReader::tempoOf(*bytes), bpm);
        }
    }
}

// Only a file that cannot be opened at all is an error; one that opens but
// gives no tempo is an answer.
TEST(SongReader, ReadTempoTellsUnopenableFilesApart) {
    const fs::path dir = test::scratchFolder("song-reader-open");
    test::writeWav(dir / "clicks.wav", clicks(120, 20), 22050, 1);
    test::writeWav(dir / "short.wav", clicks(120, 9), 22050, 1);
    std::ofstream(dir / "notes.txt") << "words\n";
    ASSERT_EQ(::mkfifo((dir / "pipe.wav").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.wav");
    struct Case {
        const char* file;
        bool opens;
        std::optional<double> bpm;
    } cases[] = {
        {"clicks.wav", true, 120.0},       {"short.wav", true, std::nullopt},
        {"notes.txt", true, std::nullopt}, {"pipe.wav", false, {}},
        {"folder.wav", false, {}},         {"missing.wav", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Result<std::optional<double>> r = SongReader::readTempo(dir / c.file);
        ASSERT_EQ(r.ok(), c.opens) << (r ? "" : describe(r.error()));
        if (r) {
            EXPECT_EQ(*r, c.bpm);
        } else {
            const std::string said = describe(r.error());
            EXPECT_EQ(said.rfind(std::string("cannot open ") + c.file + ": ", 0), 0u) << said;
        }
        EXPECT_EQ(SongReader::tempoOf(dir / c.file), r ? *r : std::nullopt);
    }
}

}  // namespace
}  // namespace sorvida
