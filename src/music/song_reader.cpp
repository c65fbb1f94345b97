// SPDX-License-Identifier: GPL-3.0-or-later
#include "music/song_reader.h"

#include <vector>

#include "base/mapped_file.h"
#include "media/audio_decoder.h"
#include "music/tempo.h"

namespace sorvida::SongReader {

namespace {

// Takes a fixed stretch of a file's audio and hands back what Tempo::analyse finds in it. Each
// public function gets a decoder in its own way, from a path, an opened file or bytes in memory,
// and passes it on, failed or not, to analysisOfDecoder, which turns a failure into an empty
// analysis. Only readSong, and readTempo through it, can return an error.
constexpr double kFrom = 10.0;
constexpr double kTo = 50.0;
constexpr int kSampleRate = 22050;
// More than this many samples (8 s at 22050 Hz) are needed for an estimate.
constexpr std::size_t kMinSamples = 176399;

Tempo::Analysis analysisOfDecoder(Result<media::AudioDecoder> decoder) {
    // The order matters: the result is tested before it is dereferenced, and decoding starts only
    // once there is audio.
    if (!decoder || !decoder->hasAudio() || !decoder->start(kFrom, kTo, {kSampleRate, 1})) {
        return {};
    }
    std::vector<float> samples;
    // (50 - 10) × 22050 = 882000 floats reserved up front, to spare regrowing while blocks arrive.
    samples.reserve(static_cast<std::size_t>((kTo - kFrom) * kSampleRate));
    // Blocks come until the stretch ends or decoding fails; either way what
    // arrived is the song's sound, unaltered.
    for (std::span<const float> block = decoder->next(); !block.empty(); block = decoder->next()) {
        samples.insert(samples.end(), block.begin(), block.end());
    }
    if (samples.size() <= kMinSamples) {
        return {};
    }
    // samples[0] lies at kFrom in the file, so passing it as the offset puts the beat grid on the
    // file's timeline.
    return Tempo::analyse(samples, kSampleRate, kFrom);
}

}  // namespace

std::optional<double> tempoOf(const std::filesystem::path& path) {
    return analysisOfDecoder(media::AudioDecoder::open(path)).bpm;
}

Tempo::Analysis analysisOf(const std::filesystem::path& path) {
    return analysisOfDecoder(media::AudioDecoder::open(path));
}

Result<Tempo::Analysis> readSong(const std::filesystem::path& file) {
    Result<RegularFile> opened = RegularFile::open(file);
    if (!opened) {
        return opened.error();
    }
    // The opened file itself is handed over, so the path is not looked up a second time.
    return analysisOfDecoder(media::AudioDecoder::open(std::move(*opened)));
}

Result<std::optional<double>> readTempo(const std::filesystem::path& file) {
    Result<Tempo::Analysis> read = readSong(file);
    if (!read) {
        return std::move(read).error();
    }
    return read->bpm;
}

std::optional<double> tempoOf(std::span<const std::uint8_t> fileBytes) {
    return analysisOfDecoder(media::AudioDecoder::open(fileBytes)).bpm;
}

}  // namespace sorvida::SongReader
