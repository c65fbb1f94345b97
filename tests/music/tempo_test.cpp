// SPDX-License-Identifier: GPL-3.0-or-later
// The tempo estimate at its edges: frame counts, hops, silence, click trains
// whose period is or is not a whole number of frames, and non-numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "music/tempo.h"
#include "support/audio_fixtures.h"

namespace sorvida {
namespace {

struct Case {
    std::string name;
    std::vector<float> samples;
    double sampleRate;
    std::optional<double> bpm;
};

std::vector<float> silence(std::size_t n) { return std::vector<float>(n, 0.0f); }

std::vector<float> withValue(std::vector<float> v, std::size_t at, float value) {
    v[at] = value;
    return v;
}

TEST(Tempo, Estimate) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {
        {"400 frames", silence(400 * 220 + 219), 22050, std::nullopt},
        {"401 frames", silence(401 * 220), 22050, 181.8},
        {"40 s silence", silence(40 * 22050), 22050, 181.8},
        {"constant level", std::vector<float>(40 * 22050, 0.25f), 22050, 181.8},
        {"120 bpm", test::clickTrain(120, 40, 22050), 22050, 120.0},
        {"90 bpm, lag 67", test::clickTrain(90, 40, 22050), 22050, 89.6},
        {"140 bpm, lag 43", test::clickTrain(140, 40, 22050), 22050, 139.5},
        {"60 bpm counts double", test::clickTrain(60, 40, 22050), 22050, 120.0},
        {"200 bpm counts half", test::clickTrain(200, 40, 22050), 22050, 100.0},
        // 150 and 199 Hz truncate to a hop of 1, 200 Hz to 2.
        {"hop 1 at 150 Hz, 400 frames", silence(400), 150, std::nullopt},
        {"hop 1 at 150 Hz, 401 frames", silence(401), 150, 181.8},
        {"hop 1 at 199 Hz, 400 frames", silence(400), 199, std::nullopt},
        {"hop 1 at 199 Hz, 401 frames", silence(401), 199, 181.8},
        {"hop 2 at 200 Hz, 400 frames", silence(801), 200, std::nullopt},
        {"hop 2 at 200 Hz, 401 frames", silence(802), 200, 181.8},
        {"sample rate below 100", silence(401), 50, 181.8},
        // A NaN only ever makes a rise of 0, so the other frames still decide.
        {"one NaN in a click train", withValue(test::clickTrain(120, 40, 22050), 300000, nan),
         22050, 120.0},
        {"all NaN", std::vector<float>(40 * 22050, nan), 22050, 181.8},
        // An infinite rise makes every score NaN, and a NaN score never wins.
        {"infinite sample", withValue(test::clickTrain(120, 40, 22050), 300000, inf), 22050,
         std::nullopt},
        {"empty", {}, 22050, std::nullopt},
        {"zero sample rate", silence(40 * 22050), 0, std::nullopt},
        {"infinite sample rate", silence(40 * 22050), std::numeric_limits<double>::infinity(),
         std::nullopt},
        {"NaN sample rate", silence(40 * 22050), std::nan(""), std::nullopt},
        {"sample rate beyond the input", silence(1000), 1e300, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> bpm = Tempo::estimate(c.samples, c.sampleRate);
        ASSERT_EQ(bpm.has_value(), c.bpm.has_value());
        if (bpm) {
            EXPECT_EQ(*bpm, *c.bpm);  // exact: the result is rounded to one decimal
        }
    }
}

// Every possible result is 6000 / j to one decimal for j in 33..85.
TEST(Tempo, ResultsAreWholeLagsToOneDecimal) {
    for (double bpm : {71.0, 83.0, 97.5, 110.0, 128.0, 163.0, 175.0}) {
        SCOPED_TRACE(bpm);
        const std::optional<double> got = Tempo::estimate(test::clickTrain(bpm, 20, 22050), 22050);
        ASSERT_TRUE(got.has_value());
        bool found = false;
        for (int j = 33; j <= 85; ++j) {
            found = found || *got == std::round(6000.0 / j * 10) / 10;
        }
        EXPECT_TRUE(found) << *got;
        EXPECT_GE(*got, 70.6);
        EXPECT_LE(*got, 181.8);
    }
}

// The grid of songs with a known period and phase: tempi between two lag
// steps, intros of other sounds that must not pull the phase, and a slow song
// that the tempo reads at twice its speed, whose own beats are every other
// beat of the grid (the loud hits, not the soft ones between).
TEST(Tempo, GridFindsThePeriodAndPhase) {
    struct GridCase {
        double bpm;
        double phase;
        double intro;
        int stride;
    };
    for (const GridCase& c :
         {GridCase{97, 0.137, 0, 1}, GridCase{123.4, 0.41, 0, 1}, GridCase{88.8, 0.02, 4.5, 1},
          GridCase{133.3, 0.3, 0, 1}, GridCase{110, 0.5, 2.2, 1}, GridCase{64, 0.7, 0, 2},
          GridCase{61.3, 0.05, 3.1, 2}}) {
        SCOPED_TRACE(c.bpm);
        const Tempo::Analysis a =
            Tempo::analyse(test::drumSong(c.bpm, c.phase, 40, c.intro), 22050, 10);
        ASSERT_TRUE(a.grid.has_value());
        const double beat = 60 / c.bpm;
        const double period = beat / c.stride;
        EXPECT_NEAR(a.grid->period, period, period * 0.0005);
        EXPECT_EQ(a.grid->stride, c.stride);
        // Beats of the song fall at 10 s + phase + k × beat.
        double expected = std::fmod(10 + c.phase, beat);
        double diff = a.grid->firstBeat - expected;
        diff -= std::round(diff / beat) * beat;
        EXPECT_NEAR(diff, 0, 0.005) << a.grid->firstBeat << " vs " << expected;
        EXPECT_GE(a.grid->firstBeat, 0);
        EXPECT_LT(a.grid->firstBeat, beat);
        EXPECT_EQ(a.bpm, Tempo::estimate(test::drumSong(c.bpm, c.phase, 40, c.intro), 22050));
    }
}

// No beat, no grid; the tempo answers as before.
TEST(Tempo, NoGridWithoutABeat) {
    std::mt19937 noise(3);
    std::normal_distribution<float> white(0, 0.2f);
    std::vector<float> hiss(40 * 22050);
    for (float& v : hiss) {
        v = white(noise);
    }
    const std::vector<std::pair<std::string, std::vector<float>>> cases = {
        {"silence", silence(40 * 22050)},
        {"a held tone", test::tone(440, 40, 22050)},
        {"noise", hiss},
    };
    for (const auto& [name, samples] : cases) {
        SCOPED_TRACE(name);
        const Tempo::Analysis a = Tempo::analyse(samples, 22050);
        EXPECT_FALSE(a.grid.has_value()) << a.grid->period;
        EXPECT_EQ(a.bpm, Tempo::estimate(samples, 22050));
    }
}

}  // namespace
}  // namespace sorvida
