// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sounds made by the tests themselves: click trains at known tempi and tones,
// written as WAV by hand or encoded to MP3, M4A or a small movie with the
// ffmpeg command. Deterministic for a given input.

#include <filesystem>
#include <string>
#include <vector>

namespace sorvida::test {

// Mono clicks `60 / bpm` seconds apart, the first at 0: each click is
// `clickSamples` samples at `amplitude` on silence. Click k starts at sample
// round(k * 60 / bpm * sampleRate).
std::vector<float> clickTrain(double bpm, double seconds, int sampleRate, int clickSamples = 10,
                              float amplitude = 1.0f);

// A drum-like mono song at 22050 Hz: a decaying noise hit on every beat
// (the first at `phase` seconds), a softer one half a beat later, a steady
// low tone under them, and no hits in the first `intro` seconds.
std::vector<float> drumSong(double bpm, double phase, double seconds, double intro = 0);

// A mono sine tone.
std::vector<float> tone(double hz, double seconds, int sampleRate, float amplitude = 0.5f);

// Repeats each mono sample on `channels` channels (interleaved).
std::vector<float> spread(const std::vector<float>& mono, int channels);

// Writes interleaved 32-bit float samples as a WAV file (IEEE float).
void writeWav(const std::filesystem::path& file, const std::vector<float>& interleaved,
              int sampleRate, int channels);

// What encodeWith puts around the sound.
enum class Container {
    mp3,          // MP3 (libmp3lame, 128 kbit/s)
    m4a,          // AAC in MP4 audio (128 kbit/s), index first
    movie,        // MP4 with a tiny MPEG-4 picture track before an AAC sound track
    silentMovie,  // MP4 with the picture track only, as long as the sound given
};

// Encodes interleaved float samples with the ffmpeg command; throws
// std::runtime_error when it fails.
void encodeWith(Container container, const std::filesystem::path& file,
                const std::vector<float>& interleaved, int sampleRate, int channels);

// A fresh scratch folder for one test (under SORVIDA_TEST_TMP, or the system
// temporary folder).
std::filesystem::path scratchFolder(const std::string& name);

}  // namespace sorvida::test
