// SPDX-License-Identifier: GPL-3.0-or-later
#include "music/track.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <system_error>

#include "base/files.h"
#include "base/raw_value.h"

namespace sorvida {

namespace {

using nlohmann::json;

// Strict typed decoding: a missing key or a value of another type fails the
// whole catalogue. Numbers for integer fields must be whole and in range.
bool getString(const json& obj, const char* key, std::string& out) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) {
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Whole numbers pass too: a bpm written as 120 is read as 120.0.
bool getDouble(const json& obj, const char* key, double& out) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) {
        return false;
    }
    out = it->get<double>();
    return true;
}

bool getInt(const json& obj, const char* key, std::int64_t& out) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        return false;
    }
    if (it->is_number_integer()) {
        // Unsigned values above the signed maximum must be refused here, as the conversion below
        // would turn them into wrong, negative numbers.
        if (it->is_number_unsigned() &&
            it->get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return false;
        }
        out = it->get<std::int64_t>();
        return true;
    }
    if (it->is_number_float()) {
        // A whole number written with a fraction (4.0) still names an integer.
        double d = it->get<double>();
        // The bounds sit just inside the 64-bit range (about ±9.223e18), so the cast is always
        // defined; 4.5 fails the trunc test.
        if (std::isfinite(d) && d == std::trunc(d) && d >= -9.2e18 && d <= 9.2e18) {
            out = static_cast<std::int64_t>(d);
            return true;
        }
    }
    return false;
}

// The chain stops at the first field that fails and leaves `t` partly filled, so a caller must
// drop the track on false.
bool decodeTrack(const json& obj, Track& t) {
    return obj.is_object() && getString(obj, "id", t.id) && getString(obj, "title", t.title) &&
           getString(obj, "mood", t.mood) && getDouble(obj, "bpm", t.bpm) &&
           getDouble(obj, "firstBeat", t.firstBeat) && getInt(obj, "bars", t.bars) &&
           getInt(obj, "beatsPerBar", t.beatsPerBar) && getInt(obj, "introBars", t.introBars) &&
           getDouble(obj, "duration", t.duration) && getString(obj, "file", t.file);
}

}  // namespace

// All or nothing: an empty list can mean malformed text, a missing or mistyped "tracks", one bad
// entry, or a catalogue with no songs, and the caller cannot tell which.
std::vector<Track> MusicLibrary::decode(std::string_view text) {
    // With exceptions off, malformed text comes back as a discarded value, which the next test
    // catches.
    json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        return {};
    }
    auto it = doc.find("tracks");
    if (it == doc.end() || !it->is_array()) {
        return {};
    }
    std::vector<Track> tracks;
    tracks.reserve(it->size());
    for (const json& item : *it) {
        Track t;
        if (!decodeTrack(item, t)) {
            return {};
        }
        tracks.push_back(std::move(t));
    }
    return tracks;
}

std::vector<Track> MusicLibrary::load(const ResourceBundle& bundle) {
    std::optional<std::filesystem::path> path = bundle.path("music", "json");
    if (!path) {
        // The catalogue may lie at the top of the bundle or in its Music folder; the top wins, as
        // it does for the songs in pathFor.
        path = bundle.path("music", "json", "Music");
    }
    if (!path) {
        return {};
    }
    Result<std::vector<std::uint8_t>> bytes = readFile(*path);
    if (!bytes) {
        return {};  // an unreadable catalogue is none: no songs to offer
    }
    // The view borrows `bytes`, which lives until decode returns; the tracks own copies of their
    // strings.
    return decode(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

std::optional<std::filesystem::path> MusicLibrary::pathFor(const Track& track,
                                                           const ResourceBundle& bundle) {
    // Only the base name counts: "calm.mp3" and "calm.m4a" both look for calm.m4a.
    std::string base = std::filesystem::path(track.file).replace_extension().string();
    if (auto top = bundle.path(base, "m4a")) {
        return top;
    }
    return bundle.path(base, "m4a", "Music");
}

std::string_view rawValue(MusicMode m) {
    switch (m) {
        case MusicMode::ours: return "ours";
        case MusicMode::mine: return "mine";
        case MusicMode::video: return "video";
        case MusicMode::none: return "none";
    }
    // Reached only by a value outside the enumerators; it then counts as `ours`, and name() falls
    // back the same way.
    return "ours";
}

std::optional<MusicMode> musicModeFromRaw(std::string_view raw) {
    return caseFromRaw<MusicMode>(kAllMusicModes, raw);
}

std::string_view name(MusicMode m) {
    switch (m) {
        case MusicMode::ours: return "Our music";
        case MusicMode::mine: return "My music";
        case MusicMode::video: return "From a video";
        case MusicMode::none: return "No music";
    }
    return "Our music";
}

std::string ownSoundName(const std::filesystem::path& file, MusicMode mode) {
    // A sound taken from a video gets a fixed name; otherwise the file name without its last
    // extension is used, so "calm.mp3" gives "calm".
    return mode == MusicMode::video ? std::string(kSoundFromVideo) : file.stem().string();
}

// Seconds between beats: 120 bpm gives 60 / 120 = 0.5.
double MusicChoice::beat() const {
    if (const Ours* o = asOurs()) {
        return 60.0 / o->track.bpm;
    }
    if (const File* f = asFile()) {
        // The grid's period is finer than the rounded bpm, so it goes first. It is the grid's
        // beat, not multiplied by the stride as in songStart. With neither grid nor bpm, 110 bpm
        // gives about 0.545 s.
        return f->grid ? f->grid->period : 60.0 / f->bpm.value_or(110.0);
    }
    return 60.0 / asNone()->bpm;
}

// Moves a chosen start, in seconds, forward to the next of the song's own beats. Without a file, a
// grid with a positive period or a finite time, it comes back unchanged.
double MusicChoice::songStart(double chosen) const {
    const File* f = asFile();
    if (f == nullptr || !f->grid || !(f->grid->period > 0) || !std::isfinite(chosen)) {
        return chosen;
    }
    const Tempo::BeatGrid& g = *f->grid;
    // The song's own beat: two grid beats where the grid runs at twice its
    // tempo, so that the video starts on a strong beat, not an off-beat.
    const double step = g.period * std::max(1, g.stride);
    // A hair of slack keeps a start already on a beat where it is.
    const double beats = std::ceil((chosen - g.firstBeat) / step - 1e-9);
    // With period 0.5, stride 2 and firstBeat 0.3, the step is 1.0; a chosen 2.0 gives ceil(1.7) =
    // 2 beats and so 2.3. A time before the first beat gives a negative count, raised to 0, which
    // lands on firstBeat.
    return std::max(0.0, g.firstBeat + std::max(0.0, beats) * step);
}

Result<Movie> Movie::importFile(const std::filesystem::path& received,
                                const std::filesystem::path& folder) {
    std::string ext = received.extension().string();
    // The extension comes with its dot: ".mp4" becomes "mp4", while none at all or a lone dot
    // becomes "mov".
    ext = ext.size() <= 1 ? "mov" : ext.substr(1);
    std::filesystem::path target = folder / ("sound-" + makeUUID() + "." + ext);
    // Tested before anything is created, so an unreadable source leaves no folder behind.
    if (Result<std::uint64_t> readable = readableFileSize(received); !readable) {
        return std::move(readable).error();
    }
    std::error_code ec;
    // A folder that already exists is no error, and this overload reports failure through `ec`
    // rather than by throwing.
    std::filesystem::create_directories(folder, ec);
    if (Result<void> copied = copyPrivately(received, target); !copied) {
        return within(Error::Action::copy, copied.error(), received);
    }
    // The movie points at the copy, not at the received file.
    return Movie{target};
}

}  // namespace sorvida
