// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/project_file.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "base/files.h"
#include "base/output_file.h"
#include "catalog/style.h"

namespace sorvida {

namespace {

using Json = nlohmann::ordered_json;

// The farthest into the own sound a project may start its video: a day.
constexpr double kMaxStartSeconds = 86400;

using Reason = Error::Reason;

// A number as a person writes it: 0, 600, 0.5.
std::string shortNumber(double v) {
    char text[32];
    // The %g form drops trailing zeros and keeps six significant digits, so 86400 prints as 86400
    // and 0.5 as 0.5, while 1000000 would turn into 1e+06.
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// The file is not a project, for `why`, which names `values`.
Error notAProject(const std::filesystem::path& file, Reason why,
                  std::vector<std::string> values = {}) {
    return failure(Error::Kind::badInput, why, file, Error::Action::none, std::move(values));
}

// How deep arrays and objects nest, counted without building anything, so
// that a crafted file never reaches a recursive step (a parser's or a
// writer's) at a depth that would exhaust the stack.
int nestingDepth(std::string_view text) {
    // For [{"a":"]"}] the count goes to 1, then 2, skips the bracket inside the string, and
    // returns 2. An unmatched closer can take depth below zero, but it is also a syntax error at
    // which the parser stops, so the brackets after it are never nested by anyone.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // The character after a backslash is skipped, so \" does not end the string, while
                // in \\" the second backslash is skipped and the quote does end it.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The fields of `object` that are not in `known`, as an object's text.
std::string unknownFields(const Json& object, std::initializer_list<std::string_view> known) {
    // An ordered object keeps the unknown fields in the order in which the file had them.
    Json rest = Json::object();
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            rest[key] = value;
        }
    }
    // An empty string stands for nothing to keep, and addKept reads it that way.
    return rest.empty() ? std::string() : rest.dump();
}

// The counterpart of unknownFields: puts the saved fields back into an object that is about to be
// written.
void addKept(Json& object, const std::string& kept) {
    if (kept.empty()) {
        return;
    }
    // With exceptions off, text that does not parse yields a discarded value, which is not an
    // object, so the check below covers that case too.
    const Json rest = Json::parse(kept, nullptr, false);
    if (!rest.is_object()) {
        return;
    }
    for (const auto& [key, value] : rest.items()) {
        // A field the object already has wins, so kept text can never replace a value that was
        // just set.
        if (!object.contains(key)) {
            object[key] = value;
        }
    }
}

// Reads one project's JSON; every wrong type or value is a sentence.
class Reader {
  public:
    // Relative names in the project are taken from this folder. For /a/b/../p.json it is /a; the
    // dots are resolved in the text alone, without looking at the disk. If no absolute form can be
    // had, the path is used as given.
    explicit Reader(const std::filesystem::path& file) : file_(file) {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
        folder_ = (ec ? file : absolute).lexically_normal().parent_path();
    }

    // Checks go from the outside in: an object, then its format, then the fields. The version is
    // judged before any other field, so a project from a newer format is reported as too new and
    // not by whichever field happens to differ.
    Result<ProjectFile> read(const Json& top) {
        if (!top.is_object()) {
            return notAProject(file_, Reason::projectNotObject);
        }
        const auto format = top.find("format");
        // 1.0 is parsed as a floating-point number, so it is refused just like a missing format.
        if (format == top.end() || !format->is_number_integer()) {
            return notAProject(file_, Reason::projectNoFormat);
        }
        const auto version = format->get<std::int64_t>();
        if (version > ProjectFile::kFormat) {
            return notAProject(file_, Reason::projectTooNew,
                               {std::to_string(version), std::to_string(ProjectFile::kFormat)});
        }
        if (version < 1) {
            return notAProject(file_, Reason::projectFormatUnknown, {std::to_string(version)});
        }
        ProjectFile p;
        // This list has to match the top-level keys that the methods below read and
        // ProjectFile::text writes. A new key must be added in all of these places.
        p.kept = unknownFields(
            top, {"format", "photos", "style", "effect", "music", "destination", "pace", "words"});
        // The first method to fail stops the chain, so why_ and whyValues_ describe that failure,
        // and the partly filled project is dropped.
        if (!photos(top, p) || !choices(top, p) || !music(top, p) || !words(top, p)) {
            return notAProject(file_, why_, whyValues_);
        }
        return p;
    }

  private:
    // Returns false so that a method can record its reason and leave in one statement; read()
    // turns the record into the error.
    bool fail(Reason why, std::vector<std::string> values = {}) {
        why_ = why;
        whyValues_ = std::move(values);
        return false;
    }

    // The field `key` of `object` as text; absent leaves `out` as it is.
    bool text(const Json& object, const char* key, const std::string& where, std::string& out) {
        const auto it = object.find(key);
        if (it == object.end()) {
            return true;
        }
        // A null is not text either, so "style": null is an error, unlike a null track or song in
        // music().
        if (!it->is_string()) {
            return fail(Reason::projectFieldNotText, {where});
        }
        out = it->get<std::string>();
        return true;
    }

    bool path(const Json& value, const std::string& where, std::filesystem::path& out) {
        // The type is tested first because get_ref throws when the value is not a string.
        if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
            return fail(Reason::projectFieldNotFileName, {where});
        }
        const std::string& name = value.get_ref<const std::string&>();
        if (name.find('\0') != std::string::npos) {
            return fail(Reason::projectFieldBadFileName, {where});
        }
        const std::filesystem::path p(name);
        // With the project in /home/p, "pics/../a.jpg" becomes /home/p/a.jpg. An absolute name is
        // only normalized.
        out = (p.is_absolute() ? p : folder_ / p).lexically_normal();
        return true;
    }

    // Both bounds are allowed values, and an absent key leaves the default in `out`.
    bool number(const Json& object, const char* key, const std::string& where, double least,
                double most, double& out) {
        const auto it = object.find(key);
        if (it == object.end()) {
            return true;
        }
        // Anything but a number becomes NAN, so a wrong type and a wrong value share one message.
        // The isfinite test is needed for this: comparisons with NAN are false, and the two bounds
        // alone would let it through.
        const double v = it->is_number() ? it->get<double>() : NAN;
        if (!std::isfinite(v) || v < least || v > most) {
            return fail(Reason::projectFieldOutOfRange,
                        {where, shortNumber(least), shortNumber(most)});
        }
        out = v;
        return true;
    }

    bool photos(const Json& top, ProjectFile& p) {
        const auto list = top.find("photos");
        if (list == top.end()) {
            return true;
        }
        if (!list->is_array()) {
            return fail(Reason::projectPhotosNotList);
        }
        // Tested before the loop, so no entry of an overlong list is built.
        if (list->size() > static_cast<std::size_t>(ProjectFile::kMaxPhotos)) {
            return fail(Reason::projectTooManyPhotos, {std::to_string(ProjectFile::kMaxPhotos)});
        }
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& entry = (*list)[i];
            // Counted from 1, as a person would: the first photo is photos[1].
            const std::string where = "photos[" + std::to_string(i + 1) + "]";
            // This must come before entry["path"] below, since indexing a const object with a key
            // it lacks is undefined.
            if (!entry.is_object() || !entry.contains("path")) {
                return fail(Reason::projectPhotoNoPath, {where});
            }
            ProjectFile::PhotoEntry photo;
            if (!path(entry["path"], where + ".path", photo.path) ||
                !text(entry, "caption", where + ".caption", photo.caption)) {
                return false;
            }
            photo.kept = unknownFields(entry, {"path", "caption"});
            p.photos.push_back(std::move(photo));
        }
        return true;
    }

    bool choices(const Json& top, ProjectFile& p) {
        // Each choice starts as the text of its default, so an absent field passes through the
        // same checks as a written one. "auto" and "style" mean that nothing was chosen: p.style
        // and p.effect then stay unset, and ProjectFile::text writes the same two words back.
        std::string style = "auto";
        std::string effect = "style";
        std::string destination(rawValue(p.destination));
        std::string pace(id(p.pace));
        if (!text(top, "style", "style", style) || !text(top, "effect", "effect", effect) ||
            !text(top, "destination", "destination", destination) ||
            !text(top, "pace", "pace", pace)) {
            return false;
        }
        if (style != "auto") {
            if (!Style::withId(style)) {
                return fail(Reason::projectUnknownStyle, {style});
            }
            p.style = style;
        }
        if (effect != "style") {
            // The result is stored before it is tested, which does no harm because a failed read
            // discards the whole project.
            p.effect = videoEffectFromRaw(effect);
            if (!p.effect) {
                return fail(Reason::projectUnknownEffect, {effect});
            }
        }
        const std::optional<Destination> d = destinationFromRaw(destination);
        if (!d) {
            return fail(Reason::projectUnknownDestination, {destination});
        }
        p.destination = *d;
        const std::optional<Pace> paced = paceFromId(pace);
        if (!paced) {
            return fail(Reason::projectBadPace);
        }
        p.pace = *paced;
        return true;
    }

    bool music(const Json& top, ProjectFile& p) {
        const auto it = top.find("music");
        if (it == top.end()) {
            return true;
        }
        const Json& m = *it;
        if (!m.is_object()) {
            return fail(Reason::projectMusicNotObject);
        }
        std::string mode(rawValue(p.musicMode));
        if (!text(m, "mode", "music.mode", mode)) {
            return false;
        }
        const std::optional<MusicMode> parsed = musicModeFromRaw(mode);
        if (!parsed) {
            return fail(Reason::projectBadMusicMode);
        }
        p.musicMode = *parsed;
        // A null counts as absent, because ProjectFile::text writes null when no track or song is
        // set.
        if (const auto track = m.find("track"); track != m.end() && !track->is_null()) {
            if (!track->is_string()) {
                return fail(Reason::projectBadTrack);
            }
            p.trackID = track->get<std::string>();
        }
        if (const auto song = m.find("song"); song != m.end() && !song->is_null()) {
            std::filesystem::path file;
            if (!path(*song, "music.song", file)) {
                return false;
            }
            p.song = std::move(file);
        }
        // Absent numbers keep the defaults of the new project. The start is in seconds and runs
        // from 0 to kMaxStartSeconds, both included.
        if (!number(m, "start", "music.start", 0, kMaxStartSeconds, p.musicStart) ||
            !number(m, "noMusicBPM", "music.noMusicBPM", kMinNoMusicBPM, kMaxNoMusicBPM,
                    p.noMusicBPM)) {
            return false;
        }
        p.keptMusic = unknownFields(m, {"mode", "track", "song", "start", "noMusicBPM"});
        return true;
    }

    bool words(const Json& top, ProjectFile& p) {
        const auto it = top.find("words");
        if (it == top.end()) {
            return true;
        }
        if (!it->is_object()) {
            return fail(Reason::projectWordsNotObject);
        }
        if (!text(*it, "title", "words.title", p.title) ||
            !text(*it, "endLine", "words.endLine", p.endLine) ||
            !text(*it, "watermark", "words.watermark", p.watermark)) {
            return false;
        }
        p.keptWords = unknownFields(*it, {"title", "endLine", "watermark"});
        return true;
    }

    std::filesystem::path file_;
    std::filesystem::path folder_;
    // Set by fail() together with whyValues_, and meaningful only after one of the methods has
    // returned false.
    Reason why_ = Reason::none;
    std::vector<std::string> whyValues_;
};

}  // namespace

Result<ProjectFile> ProjectFile::parse(std::string_view text, const std::filesystem::path& file) {
    // Size and depth are checked before the parser sees the text, the cheaper check first.
    if (text.size() > kMaxBytes) {
        // The shift turns bytes into whole mebibytes for the message: 16777216 would be shown as
        // 16.
        return notAProject(file, Reason::projectTooLarge, {std::to_string(kMaxBytes >> 20)});
    }
    if (nestingDepth(text) > kMaxDepth) {
        return notAProject(file, Reason::projectNestedTooDeeply);
    }
    try {
        const Json top = Json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (top.is_discarded()) {
            return notAProject(file, Reason::projectNotJson);
        }
        // The Reader runs inside the try as well, so a JSON exception during its work comes back
        // as an error value.
        return Reader(file).read(top);
    } catch (const nlohmann::json::exception&) {
        // A number too large for its type and the like.
        return notAProject(file, Reason::projectUnreadableJson);
    }
}

Result<ProjectFile> ProjectFile::read(const std::filesystem::path& file) {
    Result<std::vector<std::uint8_t>> bytes = readFile(file, kMaxBytes);
    if (!bytes) {
        // Gives a file refused by readFile for its size the same message as parse gives for
        // overlong text.
        if (bytes.error().reason == Reason::tooLarge) {
            return notAProject(file, Reason::projectTooLarge, {std::to_string(kMaxBytes >> 20)});
        }
        return std::move(bytes).error();
    }
    // The view borrows from `bytes`, which lives until parse has returned.
    return parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                 file);
}

// `file` must be the place the text will be saved to, because the relative names are worked out
// from its folder, found in the same way as in Reader.
Result<std::string> ProjectFile::text(const std::filesystem::path& file) const {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    const std::filesystem::path folder = (ec ? file : absolute).lexically_normal().parent_path();
    // Below the project's folder: relative, so the two can move together.
    auto written = [&](const std::filesystem::path& p) {
        std::error_code e;
        const std::filesystem::path whole = std::filesystem::absolute(p, e).lexically_normal();
        const std::filesystem::path rel = whole.lexically_relative(folder);
        // With the folder /a/b, /a/b/pics/1.jpg is written as pics/1.jpg. /a/c/1.jpg would be
        // ../c/1.jpg and is written whole. The result is empty when no relative form exists, as
        // between two Windows drives, and must be ruled out before its first part is read.
        if (!e && !rel.empty() && *rel.begin() != ".." && rel != ".") {
            return rel.generic_string();
        }
        return whole.generic_string();
    };
    // Fields appear in the file in the order in which they are set here.
    Json top;
    top["format"] = kFormat;
    Json list = Json::array();
    for (const PhotoEntry& photo : photos) {
        Json entry = {{"path", written(photo.path)}, {"caption", photo.caption}};
        addKept(entry, photo.kept);
        list.push_back(std::move(entry));
    }
    top["photos"] = std::move(list);
    top["style"] = style ? *style : "auto";
    top["effect"] = effect ? std::string(rawValue(*effect)) : "style";
    Json m = {{"mode", std::string(rawValue(musicMode))},
              {"track", trackID ? Json(*trackID) : Json(nullptr)},
              {"song", song ? Json(written(*song)) : Json(nullptr)},
              {"start", musicStart},
              {"noMusicBPM", noMusicBPM}};
    addKept(m, keptMusic);
    top["music"] = std::move(m);
    top["destination"] = std::string(rawValue(destination));
    top["pace"] = std::string(id(pace));
    Json w = {{"title", title}, {"endLine", endLine}, {"watermark", watermark}};
    addKept(w, keptWords);
    top["words"] = std::move(w);
    // Comes last, so unknown fields follow the known ones.
    addKept(top, kept);
    try {
        // dump throws on text that is not valid UTF-8, which a file name can contain on systems
        // where names are plain bytes.
        return top.dump(2) + "\n";
    } catch (const nlohmann::json::exception&) {
        return failure(Error::Kind::badInput, Reason::projectNameNotText, file);
    }
}

Result<void> ProjectFile::write(const std::filesystem::path& file) const {
    // The text is made before the output file is set up, so a project that cannot be written as
    // JSON fails before any output is opened.
    Result<std::string> content = text(file);
    if (!content) {
        return std::move(content).error();
    }
    OutputFile out(file);
    if (const Result<void>& made = out.made(); !made) {
        return within(Error::Action::save, made.error(), file);
    }
    {
        // Binary mode keeps each line break as a single \n on Windows too. The stream is closed
        // before commit, so no data is still waiting in its buffer by then.
        std::ofstream stream(out.writePath(), std::ios::binary | std::ios::trunc);
        stream.write(content->data(), static_cast<std::streamsize>(content->size()));
        stream.close();
        // A failed open, write or closing flush leaves the stream in a failed state, so this one
        // test covers all three.
        if (!stream) {
            // Streams need not set errno, so EIO stands in when it is zero.
            const int code = errno != 0 ? errno : EIO;
            return systemError(code, file, Error::Action::save);
        }
    }
    if (Result<void> saved = out.commit(); !saved) {
        return within(Error::Action::save, saved.error(), file);
    }
    return {};
}

std::string ProjectFile::nameOf(const std::filesystem::path& file) {
    const std::filesystem::path name = file.filename();
    // Only the project extension is cut off: a file called "Rome 2.5" keeps its ".5". The
    // comparison is case-sensitive.
    return name.extension() == kExtension ? name.stem().string() : name.string();
}

// For photos a.jpg and b.jpg and the song c.mp3 the result is: 2 photos could not be found: a.jpg,
// b.jpg. The song “c.mp3” could not be found. An empty list gives an empty string, and of several
// songs the last is named.
std::string missingLine(const std::vector<MissingFile>& missing) {
    std::string photos;
    int count = 0;
    std::string song;
    for (const MissingFile& m : missing) {
        if (m.kind == MissingFile::Kind::song) {
            song = "The song \u201C" + m.path.filename().string() + "\u201D could not be found.";
        } else {
            photos += (count++ == 0 ? "" : ", ") + m.path.filename().string();
        }
    }
    std::string line;
    if (count == 1) {
        line = "1 photo could not be found: " + photos + ".";
    } else if (count > 1) {
        line = std::to_string(count) + " photos could not be found: " + photos + ".";
    }
    if (!song.empty()) {
        // The space is needed only when a sentence about photos comes first.
        line += (line.empty() ? "" : " ") + song;
    }
    return line;
}

}  // namespace sorvida
