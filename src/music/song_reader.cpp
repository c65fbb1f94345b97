#include "music/song_reader.h"

#include <vector>

#include "base/mapped_file.h"
#include "media/audio_decoder.h"
#include "music/tempo.h"

namespace sorvida::SongReader {

namespace {

constexpr double kFrom = 10.0;
constexpr double kTo = 50.0;
constexpr int kSampleRate = 22050;
// More than this many samples (8 s at 22050 Hz) are needed for an estimate.
constexpr std::size_t kMinSamples = 176399;

std::optional<double> tempoOfDecoder(Result<media::AudioDecoder> decoder) {
    if (!decoder || !decoder->hasAudio() || !decoder->start(kFrom, kTo, {kSampleRate, 1})) {
        return std::nullopt;
    }
    std::vector<float> samples;
    samples.reserve(static_cast<std::size_t>((kTo - kFrom) * kSampleRate));
    // Blocks come until the stretch ends or decoding fails; either way what
    // arrived is the song's sound, unaltered.
    for (std::span<const float> block = decoder->next(); !block.empty(); block = decoder->next()) {
        samples.insert(samples.end(), block.begin(), block.end());
    }
    if (samples.size() <= kMinSamples) {
        return std::nullopt;
    }
    return Tempo::estimate(samples, kSampleRate);
}

}  // namespace

std::optional<double> tempoOf(const std::filesystem::path& path) {
    return tempoOfDecoder(media::AudioDecoder::open(path));
}

Result<std::optional<double>> readTempo(const std::filesystem::path& file) {
    Result<RegularFile> opened = RegularFile::open(file);
    if (!opened) {
        return opened.error();
    }
    return tempoOfDecoder(media::AudioDecoder::open(std::move(*opened)));
}

std::optional<double> tempoOf(std::span<const std::uint8_t> fileBytes) {
    return tempoOfDecoder(media::AudioDecoder::open(fileBytes));
}

}  // namespace sorvida::SongReader
