// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/audio_fixtures.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <random>
#include <stdexcept>

namespace sorvida::test {

namespace fs = std::filesystem;

// Builds test sounds as float samples in memory and puts them on disk. The generators return mono;
// spread repeats it per channel into the interleaved layout that both writers take. writeWav lays
// out the header bytes itself, while encodeWith hands a temporary raw file to the ffmpeg command,
// which must therefore be installed. scratchFolder gives a test an emptied place for such files.
std::vector<float> clickTrain(double bpm, double seconds, int sampleRate, int clickSamples,
                              float amplitude) {
    const auto n = static_cast<std::size_t>(std::llround(seconds * sampleRate));
    std::vector<float> out(n, 0.0f);
    for (long k = 0;; ++k) {
        // Each start is worked out from k, not from the previous start, so rounding does not add
        // up: at 130 bpm and 44100 Hz click 4 begins at 81415, not at 4 × 20354 = 81416.
        const auto start = static_cast<std::size_t>(std::llround(k * 60.0 / bpm * sampleRate));
        if (start >= n) {
            break;
        }
        for (std::size_t i = start; i < std::min(n, start + clickSamples); ++i) {
            out[i] = amplitude;
        }
    }
    return out;
}

std::vector<float> drumSong(double bpm, double phase, double seconds, double intro) {
    constexpr int kRate = 22050;
    const auto n = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = 0.05f * static_cast<float>(std::sin(2 * std::numbers::pi * 110 * i / kRate));
    }
    std::mt19937 noise(7);
    std::uniform_real_distribution<float> white(-1, 1);
    const double beat = 60 / bpm;
    // Adds to the tone already in `out` and stops at the end of the song, so a start past the end
    // writes nothing. The noise has decayed to about e^-5, under 1 %, when its 2000 samples run
    // out.
    auto hit = [&](double t, float loud) {
        const auto start = static_cast<std::size_t>(std::llround(t * kRate));
        for (std::size_t i = 0; i < 2000 && start + i < n; ++i) {
            out[start + i] += loud * white(noise) * std::exp(-static_cast<float>(i) / 400.0f);
        }
    };
    // Beats are counted from `phase` even through the intro, so the grid does not shift: at 120
    // bpm, phase 0.2 and intro 1, the beats at 0.2 and 0.7 are skipped and the first hit falls at
    // 1.2.
    for (double t = phase; t < seconds; t += beat) {
        if (t >= intro) {
            hit(t, 0.8f);
            hit(t + beat / 2, 0.25f);
        }
    }
    return out;
}

std::vector<float> tone(double hz, double seconds, int sampleRate, float amplitude) {
    const auto n = static_cast<std::size_t>(std::llround(seconds * sampleRate));
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] =
            amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / sampleRate));
    }
    return out;
}

std::vector<float> spread(const std::vector<float>& mono, int channels) {
    std::vector<float> out;
    out.reserve(mono.size() * channels);
    for (float v : mono) {
        out.insert(out.end(), channels, v);
    }
    return out;
}

namespace {

void put32(std::ofstream& out, std::uint32_t v) {
    // Low byte first, as WAV wants: 44100 (0xAC44) becomes 44 AC 00 00.
    const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff),
                       char(v >> 24)};
    out.write(b, 4);
}
void put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {char(v & 0xff), char(v >> 8)};
    out.write(b, 2);
}

}  // namespace

void writeWav(const fs::path& file, const std::vector<float>& interleaved, int sampleRate,
              int channels) {
    std::ofstream out(file, std::ios::binary);
    const auto dataBytes = static_cast<std::uint32_t>(interleaved.size() * 4);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 3);  // IEEE float
    put16(out, static_cast<std::uint16_t>(channels));
    put32(out, static_cast<std::uint32_t>(sampleRate));
    put32(out, static_cast<std::uint32_t>(sampleRate * channels * 4));
    put16(out, static_cast<std::uint16_t>(channels * 4));
    put16(out, 32);
    out.write("data", 4);
    put32(out, dataBytes);
    // Little-endian hosts only, like the rest of the fixtures.
    out.write(reinterpret_cast<const char*>(interleaved.data()), dataBytes);
    // Stream errors stick, so this one check also catches a failed open.
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

void encodeWith(Container container, const fs::path& file, const std::vector<float>& interleaved,
                int sampleRate, int channels) {
    const fs::path raw = file.string() + ".f32";
    {
        // The inner scope closes the raw file, so its samples are flushed before ffmpeg reads it.
        std::ofstream out(raw, std::ios::binary);
        out.write(reinterpret_cast<const char*>(interleaved.data()),
                  static_cast<std::streamsize>(interleaved.size() * 4));
    }
    const double seconds = static_cast<double>(interleaved.size()) / channels / sampleRate;
    std::string cmd = "ffmpeg -nostdin -v error -y";
    if (container == Container::movie || container == Container::silentMovie) {
        cmd += " -f lavfi -i color=c=gray:s=32x32:r=5:d=" + std::to_string(seconds);
    }
    if (container != Container::silentMovie) {
        // Raw samples carry no header, so format, rate and channel count must stand before the -i
        // they describe.
        cmd += " -f f32le -ar " + std::to_string(sampleRate) + " -ac " + std::to_string(channels) +
               " -i '" + raw.string() + "'";
    }
    switch (container) {
        case Container::mp3: cmd += " -c:a libmp3lame -b:a 128k"; break;
        case Container::m4a: cmd += " -c:a aac -b:a 128k -movflags +faststart"; break;
        case Container::movie: cmd += " -c:v mpeg4 -c:a aac -b:a 128k -movflags +faststart"; break;
        case Container::silentMovie: cmd += " -c:v mpeg4"; break;
    }
    cmd += " '" + file.string() + "'";
    const int rc = std::system(cmd.c_str());
    // Removed before the result is checked, so a failed run leaves no raw file behind.
    fs::remove(raw);
    if (rc != 0) {
        throw std::runtime_error("ffmpeg failed: " + cmd);
    }
}

fs::path scratchFolder(const std::string& name) {
    const char* base = std::getenv("SORVIDA_TEST_TMP");
    fs::path dir = (base != nullptr ? fs::path(base) : fs::temp_directory_path()) / name;
    // A second call with the same name wipes the first one's files, so tests that run together
    // need different names.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace sorvida::test
