// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A project as a file: the user's photos (the files they picked, never the
// private copies), their captions and order, and every choice, as versioned
// JSON ("format": 1) that the app opens and saves and the command line reads.
//
// Paths are written relative to the project file's folder when they lie
// below it, absolute otherwise, so a folder of photos with its project can
// move as a whole. Fields this version does not know are read, kept and
// written back, so an older Sorvida never loses what a newer one wrote in a
// format it can still open. A file is outside input: its size, its nesting,
// its types and its values are all checked before any of it is used.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "catalog/destination.h"
#include "catalog/vocabulary.h"
#include "music/track.h"

namespace sorvida {

struct ProjectFile {
    // The format this version writes and the newest it opens.
    static constexpr int kFormat = 1;
    // A project file larger than this is refused unread.
    static constexpr std::uint64_t kMaxBytes = std::uint64_t{4} << 20;
    // Arrays and objects nested deeper than this are refused.
    static constexpr int kMaxDepth = 32;
    // A project names at most this many photos.
    static constexpr int kMaxPhotos = 1000;
    // The file name's extension, with its dot.
    static constexpr std::string_view kExtension = ".sorvida";

    struct PhotoEntry {
        std::filesystem::path path;  // absolute once read
        std::string caption;
        std::string kept;  // unknown fields, as a JSON object's text; empty when none

        bool operator==(const PhotoEntry&) const = default;
    };

    std::vector<PhotoEntry> photos;
    std::optional<std::string> style;   // a style id; none for "Auto"
    std::optional<VideoEffect> effect;  // none for the style's own
    MusicMode musicMode = MusicMode::ours;
    std::optional<std::string> trackID;  // ours: a song of the catalogue; none for the style's
    std::optional<std::filesystem::path>
        song;  // mine and video: the picked file, absolute once read
    double musicStart = 0;
    double noMusicBPM = 110;
    Destination destination = Destination::whatsappStatus;
    Pace pace = Pace::normal;
    std::string title;
    std::string endLine;
    std::string watermark;
    // Unknown fields at the top, in "music" and in "words", as JSON objects' text.
    std::string kept;
    std::string keptMusic;
    std::string keptWords;

    bool operator==(const ProjectFile&) const = default;

    // Reads and checks the file at `file`. The error is a sentence naming it:
    // it cannot be read, is too large, is not a project ("… is not a Sorvida
    // project: …"), or was made by a newer Sorvida.
    static Result<ProjectFile> read(const std::filesystem::path& file);
    // The same for text read from `file` (which relative paths start from).
    static Result<ProjectFile> parse(std::string_view text, const std::filesystem::path& file);

    // The text to write to `file`: paths below its folder relative to it.
    // An error when a path cannot be written as text (a name that is not UTF-8).
    Result<std::string> text(const std::filesystem::path& file) const;
    // Writes the text to `file` through a temporary that takes its place only
    // when complete.
    Result<void> write(const std::filesystem::path& file) const;

    // The project's name for a title bar: the file's name without ".sorvida".
    static std::string nameOf(const std::filesystem::path& file);
};

// A file the project names that was not there when it was opened.
struct MissingFile {
    enum class Kind { photo, song };
    Kind kind = Kind::photo;
    std::filesystem::path path;
    // A photo's place among the project's photos and what it carried.
    int index = 0;
    std::string caption;
    std::string kept;

    bool operator==(const MissingFile&) const = default;
};

// "3 photos could not be found: a.jpg, b.jpg, c.jpg." and "The song
// “x.mp3” could not be found.", together; empty when nothing is missing.
std::string missingLine(const std::vector<MissingFile>& missing);

}  // namespace sorvida
