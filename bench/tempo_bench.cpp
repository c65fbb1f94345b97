// SPDX-License-Identifier: GPL-3.0-or-later
// The tempo of a 4-minute song: decoding 10 s to 50 s and estimating (MP3 and
// M4A), and the estimate alone on 40 s at 22050 Hz. Targets: under 150 ms and
// under 5 ms. The estimate includes the beat grid found beside the tempo
// (about half a millisecond of it).
//
// The songs are made with the ffmpeg command in $SORVIDA_BENCH_DIR (default:
// a folder in the system temporary directory) unless already there, so a
// comparison script can run other tools on the very same files.

#include <benchmark/benchmark.h>

extern "C" {
#include <libavutil/log.h>
}

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "music/song_reader.h"
#include "music/tempo.h"

namespace {

namespace fs = std::filesystem;

fs::path benchFolder() {
    const char* dir = std::getenv("SORVIDA_BENCH_DIR");
    fs::path p = dir != nullptr ? fs::path(dir) : fs::temp_directory_path() / "sorvida-bench";
    fs::create_directories(p);
    return p;
}

// A 4-minute, 44.1 kHz stereo song at 120 bpm: a plucked low note on every
// beat over a quiet chord, so the decoders have real work.
fs::path song(const std::string& extension, const std::string& codec) {
    const fs::path file = benchFolder() / ("song-4min." + extension);
    if (!fs::exists(file)) {
        const std::string cmd =
            "ffmpeg -nostdin -v error -y -f lavfi -i \"aevalsrc=exprs="
            "0.6*sin(2*PI*110*t)*exp(-12*mod(t\\,0.5))+0.1*sin(2*PI*440*t)+0.08*sin(2*PI*554*t)|"
            "0.6*sin(2*PI*110*t)*exp(-12*mod(t\\,0.5))+0.1*sin(2*PI*660*t):s=44100:d=240\" " +
            codec + " '" + file.string() + "'";
        if (std::system(cmd.c_str()) != 0) {
            throw std::runtime_error("cannot make " + file.string());
        }
    }
    return file;
}

void decodeAndEstimate(benchmark::State& state, const fs::path& file) {
    av_log_set_level(AV_LOG_QUIET);
    for (auto _ : state) {
        std::optional<double> bpm = sorvida::SongReader::tempoOf(file);
        if (!bpm) {
            state.SkipWithError("no tempo found");
            break;
        }
        benchmark::DoNotOptimize(bpm);
    }
}

void BM_DecodeAndEstimateMp3(benchmark::State& state) {
    decodeAndEstimate(state, song("mp3", "-c:a libmp3lame -b:a 192k"));
}
void BM_DecodeAndEstimateM4a(benchmark::State& state) {
    decodeAndEstimate(state, song("m4a", "-c:a aac -b:a 160k"));
}

void BM_EstimateOnly(benchmark::State& state) {
    // 40 s at 22050 Hz: clicks at 120 bpm over a soft tone.
    std::vector<float> samples(40 * 22050);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / 22050;
        samples[i] = static_cast<float>(0.6 * std::sin(2 * M_PI * 110 * t) *
                                            std::exp(-12 * std::fmod(t, 0.5)) +
                                        0.1 * std::sin(2 * M_PI * 440 * t));
    }
    for (auto _ : state) {
        std::optional<double> bpm = sorvida::Tempo::estimate(samples, 22050);
        benchmark::DoNotOptimize(bpm);
    }
}

}  // namespace

BENCHMARK(BM_DecodeAndEstimateMp3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAndEstimateM4a)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EstimateOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
