// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A song of the application's own library, the user's choice of music source
// and the music resolved for one video.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/resource_bundle.h"
#include "base/result.h"
#include "music/tempo.h"

namespace sorvida {

struct Track {
    std::string id;
    std::string title;
    std::string mood;
    double bpm = 0;        // beats per minute; a beat lasts 60 / bpm seconds
    double firstBeat = 0;  // seconds to the first beat
    std::int64_t bars = 0;
    std::int64_t beatsPerBar = 0;
    std::int64_t introBars = 0;
    double duration = 0;  // seconds
    std::string file;     // only its base name is used for the lookup

    bool operator==(const Track&) const = default;
};

namespace MusicLibrary {

// The catalogue "music.json" of the bundle (top level first, then "Music/").
// Anything missing, unreadable or not exactly of the expected shape gives an
// empty list: one bad track discards the whole catalogue.
std::vector<Track> load(const ResourceBundle& bundle);

// Decodes catalogue text; exposed for tests and the fuzz target.
std::vector<Track> decode(std::string_view json);

// The track's ".m4a" audio file (whatever extension `file` carries), at the
// top level of the bundle or in "Music/".
std::optional<std::filesystem::path> pathFor(const Track& track, const ResourceBundle& bundle);

}  // namespace MusicLibrary

enum class MusicMode { ours, mine, video, none };

inline constexpr MusicMode kAllMusicModes[] = {MusicMode::ours, MusicMode::mine, MusicMode::video,
                                               MusicMode::none};

std::string_view rawValue(MusicMode m);
std::optional<MusicMode> musicModeFromRaw(std::string_view raw);
// The name the user sees: "Our music", "My music", "From a video", "No music".
std::string_view name(MusicMode m);

// The beat speeds, in beats per minute, a video without music may be given:
// the window's slider and the command line's --music none:BPM.
inline constexpr int kMinNoMusicBPM = 70;
inline constexpr int kMaxNoMusicBPM = 150;
// The farthest into the own sound, in seconds, the window's slider lets a
// video start.
inline constexpr int kMaxMusicStart = 180;

// The music one video is made with.
struct MusicChoice {
    struct Ours {
        Track track;
        bool operator==(const Ours&) const = default;
    };
    struct File {
        std::filesystem::path path;
        std::optional<double> bpm;  // absent while estimating, or when none was found
        // Where the song's beats fall, when they were found: the video's beat
        // is its period, and the song starts on one of its beats.
        std::optional<Tempo::BeatGrid> grid;
        // The name of the file the user picked, for messages, when `path` is a
        // private copy of it; empty when `path` is the user's file itself.
        std::string label;
        bool operator==(const File&) const = default;

        // What messages call the file.
        std::string shownName() const { return label.empty() ? path.filename().string() : label; }
    };
    struct None {
        double bpm = 110;
        bool operator==(const None&) const = default;
    };

    std::variant<Ours, File, None> value;

    static MusicChoice ours(Track t) { return {Ours{std::move(t)}}; }
    static MusicChoice file(std::filesystem::path path, std::optional<double> bpm,
                            std::string label = {}, std::optional<Tempo::BeatGrid> grid = {}) {
        return {File{std::move(path), bpm, std::move(grid), std::move(label)}};
    }
    static MusicChoice none(double bpm) { return {None{bpm}}; }

    const Ours* asOurs() const { return std::get_if<Ours>(&value); }
    const File* asFile() const { return std::get_if<File>(&value); }
    const None* asNone() const { return std::get_if<None>(&value); }

    // Seconds per beat: 60 / the tempo, with 110 beats per minute for a file
    // whose tempo is not known; a file's grid period when it has one.
    double beat() const;

    // Where the video's sound starts in the song for a chosen start second:
    // a file with a grid starts on the song's first beat at or after `chosen`
    // (at most one beat of the song later: two grid beats where the grid runs
    // at twice the song's tempo), so that every cut lands on a beat; anything
    // else starts at `chosen`.
    double songStart(double chosen) const;

    bool operator==(const MusicChoice&) const = default;
};

// The name of the own sound when it comes from a picked video.
inline constexpr std::string_view kSoundFromVideo = "Sound from your video";

// What the own sound taken from `file` is called where it is shown: a song by
// its file's name without the extension, a video's sound (`mode` video) by
// kSoundFromVideo.
std::string ownSoundName(const std::filesystem::path& file, MusicMode mode);

// A video picked as a source of sound: a private copy in the temporary folder.
struct Movie {
    std::filesystem::path path;

    // Copies `received` privately to `folder`/"sound-<UUID>.<ext>" ("mov"
    // when the file has no extension; the extension keeps its letter case).
    static Result<Movie> importFile(const std::filesystem::path& received,
                                    const std::filesystem::path& folder);
};

}  // namespace sorvida
