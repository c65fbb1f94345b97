// SPDX-License-Identifier: GPL-3.0-or-later
// The songs the build ships: the catalogue lists the ten style songs in order,
// each resolves to a file, and each file's tempo, read back by our own
// estimate, is the tempo the catalogue promises, and its beat grid the one
// the catalogue implies. (Loudness and true peak are checked by the
// generator's own check, a separate ctest.)
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cli/english.h"
#include "base/resource_bundle.h"
#include "media/audio_decoder.h"
#include "music/tempo.h"
#include "music/track.h"

namespace sorvida {
namespace {

const std::vector<std::string> kIds = {"happy", "romantic", "birthday",   "festive",   "travel",
                                       "party", "calm",     "devotional", "cinematic", "quick"};

// The estimate counts lags in frames of 220 samples at 22050 Hz.
constexpr double kFramesPerSecond = 22050.0 / 220.0;

const std::vector<Track>& bundled() {
    static const std::vector<Track> tracks = MusicLibrary::load(ResourceBundle::main());
    return tracks;
}

TEST(BundledSongs, CatalogueListsTheTenStyleSongsInOrder) {
    const std::vector<Track>& tracks = bundled();
    ASSERT_EQ(tracks.size(), kIds.size())
        << "no songs in " << ResourceBundle::main().root() << " (build the 'songs' target)";
    for (size_t i = 0; i < kIds.size(); ++i) {
        const Track& t = tracks[i];
        EXPECT_EQ(t.id, kIds[i]);
        EXPECT_FALSE(t.title.empty());
        EXPECT_FALSE(t.mood.empty());
        EXPECT_EQ(t.file, t.id + ".m4a");
        EXPECT_EQ(t.beatsPerBar, 4);
        EXPECT_EQ(t.firstBeat, 0.0);
        EXPECT_GT(t.introBars, 0);
        EXPECT_LT(t.introBars, t.bars);
        EXPECT_GE(t.duration, 120.0) << t.id;
        EXPECT_LE(t.duration, 180.0) << t.id;
        // The bars fit the song, with a few seconds left for the last chord to ring.
        const double musicSeconds = static_cast<double>(t.bars * t.beatsPerBar) * 60.0 / t.bpm;
        EXPECT_LE(musicSeconds, t.duration) << t.id;
        EXPECT_GT(musicSeconds, t.duration - 8.0) << t.id;
    }
}

class BundledSong : public testing::TestWithParam<std::string> {};

TEST_P(BundledSong, FileMatchesItsCatalogueEntry) {
    const std::vector<Track>& tracks = bundled();
    auto it = std::find_if(tracks.begin(), tracks.end(),
                           [](const Track& t) { return t.id == GetParam(); });
    ASSERT_NE(it, tracks.end()) << "no song " << GetParam();
    const auto path = MusicLibrary::pathFor(*it, ResourceBundle::main());
    ASSERT_TRUE(path.has_value());

    auto decoder = media::AudioDecoder::open(*path);
    ASSERT_TRUE(decoder.ok()) << describe(decoder.error());
    ASSERT_TRUE(decoder->hasAudio());
    ASSERT_TRUE(decoder->duration().has_value());
    EXPECT_NEAR(*decoder->duration(), it->duration, 0.05);

    // What the song reader hands the estimate: mono at 22050 Hz, here from 10 s to 50 s.
    ASSERT_TRUE(decoder->start(10.0, 50.0, {22050, 1}).ok());
    std::vector<float> samples;
    for (auto block = decoder->next(); !block.empty(); block = decoder->next()) {
        samples.insert(samples.end(), block.begin(), block.end());
    }
    ASSERT_FALSE(decoder->failed());
    ASSERT_EQ(samples.size(), 40u * 22050u);

    const std::optional<double> found = Tempo::estimate(samples, 22050.0);
    ASSERT_TRUE(found.has_value());
    const double foundLag = std::round(6000.0 / *found);
    const double trueLag = 60.0 / it->bpm * kFramesPerSecond;
    EXPECT_LE(std::fabs(foundLag - trueLag), 1.0)
        << GetParam() << ": catalogue " << it->bpm << " bpm, estimate " << *found << " bpm";

    // The grid the audio gives is the catalogue's: its tempo, and beats from
    // 0 s, as the songs were written, compared in the stretch that was read.
    const Tempo::Analysis a = Tempo::analyse(samples, 22050.0, 10.0);
    ASSERT_TRUE(a.grid.has_value());
    const double period = 60.0 / it->bpm;
    EXPECT_NEAR(a.grid->period, period, period * 0.0005);
    const auto beatNear = [](double first, double every, double t) {
        return first + std::round((t - first) / every) * every;
    };
    const double read = beatNear(a.grid->firstBeat, a.grid->period, 30.0);
    EXPECT_NEAR(read, beatNear(0.0, period, read), 0.010);
}

INSTANTIATE_TEST_SUITE_P(All, BundledSong, testing::ValuesIn(kIds),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
}  // namespace sorvida
