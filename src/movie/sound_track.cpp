// SPDX-License-Identifier: GPL-3.0-or-later
#include "movie/sound_track.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "media/audio_decoder.h"

namespace sorvida {

// Turns a music choice into faded stereo samples: the choice gives a file, and the lengths of song
// and video give the cut to decode. open() settles the cut and the sample total before starting
// the decoder. read() then only moves forward, its running sample count giving both the place in
// the fade and the end of the track.
std::optional<std::filesystem::path> audioSource(const MusicChoice& music) {
    if (const auto* ours = music.asOurs()) {
        return MusicLibrary::pathFor(ours->track, ResourceBundle::main());
    }
    if (const auto* file = music.asFile()) {
        return file->path;
    }
    return std::nullopt;
}

SoundCut cutSound(double songSeconds, double musicStart, double videoSeconds) {
    SoundCut cut;
    // The inner max keeps a song under one second from giving a negative start. A 60 s song asked
    // to start at 70 starts at 59, which leaves a length of 1 for a 30 s video.
    cut.start = std::min(std::max(0.0, musicStart), std::max(0.0, songSeconds - 1));
    cut.length = std::max(0.0, std::min(songSeconds - cut.start, videoSeconds));
    cut.fade = std::min(cut.length / 3, 2.0);
    return cut;
}

double fadeGain(const SoundCut& cut, double t) {
    const double rampStart = cut.length - cut.fade;
    // Testing the fade keeps an empty cut from dividing by zero. With length 10 and fade 2 the
    // ramp starts at 8, and t = 9 gives 0.5.
    if (t < rampStart || cut.fade <= 0) {
        return 1.0;
    }
    return std::clamp((cut.length - t) / cut.fade, 0.0, 1.0);
}

struct SoundTrack::Decoder {
    media::AudioDecoder audio;
    std::span<const float> block;  // interleaved stereo, not yet read
};

// Defined here because unique_ptr needs the complete Decoder to destroy it.
SoundTrack::~SoundTrack() = default;

Result<std::unique_ptr<SoundTrack>> SoundTrack::open(const std::filesystem::path& file,
                                                     double musicStart, double videoSeconds,
                                                     const std::string& shownName) {
    auto unreadable = [&](Error why) {
        // The reason is told when the file gave it (it could not be opened
        // or read); the decoder's own troubles are not the file's.
        if (why.path.empty()) {
            why.reason = Error::Reason::none;
            why.code = 0;
            why.values.clear();
        }
        why.path = shownName.empty() ? file : std::filesystem::path(shownName);
        why.action = Error::Action::readSound;
        return why;
    };
    Result<media::AudioDecoder> opened = media::AudioDecoder::open(file);
    if (!opened) {
        return unreadable(std::move(opened).error());
    }
    if (!opened->hasAudio()) {
        return failure(Error::Kind::noSound, Error::Reason::noAudioStream, file);
    }
    // A file that does not say how long it is is cut by the video alone.
    const double songSeconds = opened->duration().value_or(std::numeric_limits<double>::infinity());

    std::unique_ptr<SoundTrack> track(new SoundTrack());
    track->cut_ = cutSound(songSeconds, musicStart, videoSeconds);
    track->total_ = std::llround(track->cut_.length * kSampleRate);
    // An empty cut leaves the decoder unstarted; read() then returns 0 without asking it for a
    // block.
    if (track->total_ > 0) {
        Result<void> started = opened->start(
            track->cut_.start, track->cut_.start + track->cut_.length, {kSampleRate, 2});
        if (!started) {
            return unreadable(std::move(started).error());
        }
    }
    track->decoder_ = std::make_unique<Decoder>(Decoder{std::move(*opened), {}});
    return track;
}

std::size_t SoundTrack::read(std::span<float> left, std::span<float> right) {
    Decoder& d = *decoder_;
    std::size_t written = 0;
    const std::size_t want = std::min(left.size(), right.size());
    while (written < want && done_ < total_) {
        if (d.block.empty()) {
            d.block = d.audio.next();
            if (d.block.empty()) {
                // Lowering the total makes the end lasting: later calls skip the loop, and
                // totalSamples() shrinks too.
                total_ = done_;  // the song (or a damaged stream) ended before the cut did
                break;
            }
        }
        const std::size_t n = std::min(
            {want - written, d.block.size() / 2, static_cast<std::size_t>(total_ - done_)});
        for (std::size_t i = 0; i < n; ++i) {
            // Time counts from the start of the cut, not of the block, so the fade runs on
            // smoothly across blocks and calls.
            const double t =
                static_cast<double>(done_ + static_cast<std::int64_t>(i)) / kSampleRate;
            const auto g = static_cast<float>(fadeGain(cut_, t));
            left[written + i] = d.block[2 * i] * g;
            right[written + i] = d.block[2 * i + 1] * g;
        }
        d.block = d.block.subspan(2 * n);
        written += n;
        done_ += static_cast<std::int64_t>(n);
    }
    return written;
}

}  // namespace sorvida
