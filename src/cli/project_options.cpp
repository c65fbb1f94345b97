// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/project_options.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <thread>

#include "base/files.h"
#include "base/output_file.h"
#include "base/resource_bundle.h"
#include "cli/commands.h"
#include "media/audio_decoder.h"
#include "model/thumbnail.h"
#include "compose/photo.h"

namespace sorvida::cli {

// Accepts text only when the whole of it is a finite number. stod stops at the first character it
// cannot use, so "12s" gives used = 2 against a size of 3 and is refused. Text with no number, or
// one out of range, makes stod throw. "inf" and "nan" do parse, and the isfinite test turns them
// away.
std::optional<double> parseNumber(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (used != text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

namespace {

// The year serves just to settle 29 February and is then dropped: "2024-02-29" gives month 2 and
// day 29, while "2023-02-29" gives nothing. Empty text fails the length test, which is how a date
// that was not given comes out as nullopt.
std::optional<MonthDay> parseDate(const std::string& text) {
    int y = 0;
    int m = 0;
    int d = 0;
    char tail = 0;
    // The trailing %c catches leftovers: "2024-1-05x" has ten characters but converts four items,
    // not three, and is refused.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) {
        return std::nullopt;
    }
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested first, so the table is never read outside its twelve entries. The table
    // allows 29 days in February, and the leap year test below takes that back where needed: 2000
    // is a leap year, 1900 is not.
    if (m < 1 || m > 12 || d < 1 || d > kDays[m - 1]) {
        return std::nullopt;
    }
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (m == 2 && d == 29 && !leap) {
        return std::nullopt;
    }
    return MonthDay{m, d};
}

std::string styleIds() {
    return "auto, " + joinNames(Style::all(), [](const Style& s) { return s.id; });
}

}  // namespace

// Lists the photos and the user's own sound file, which checkOutputOption passes on so that an
// output name can be compared with them. The split is at the first colon: "mine:/a:b.mp3" gives
// the file "/a:b.mp3".
std::vector<std::filesystem::path> ProjectOptions::inputFiles() const {
    std::vector<std::filesystem::path> files(photos_.begin(), photos_.end());
    const std::string::size_type colon = music_.find(':');
    const std::string mode = music_.substr(0, colon);
    if (colon != std::string::npos && (mode == "mine" || mode == "video")) {
        files.emplace_back(music_.substr(colon + 1));
    }
    return files;
}

// Run after apply, which returns no error for what goes wrong while it changes the project; such
// an error is picked up here from the project itself. A missing song catalogue matters only when
// the music is ours.
Result<void> ProjectOptions::readyToRender(const Project& project) const {
    if (project.error()) {
        return *project.error();
    }
    if (project.musicMode() == MusicMode::ours && project.tracks().empty()) {
        const std::filesystem::path root = ResourceBundle::main().root();
        return said(Error::Kind::notFound,
                    "Our songs were not found: there is no song catalogue in “" + root.string() +
                        "”. Reinstall Sorvida, or choose --music none or your own song.",
                    root);
    }
    return {};
}

namespace {

// Names the photo as the user gave it.
std::string unshownText(const std::string& photo, Project::Unshown why) {
    return "photos: “" + std::filesystem::path(photo).filename().string() + "” cannot be shown: " +
           (why == Project::Unshown::unreadable ? "it is not an image Sorvida can read"
                                                : "it is too long and thin for this video's frame");
}

}  // namespace

std::optional<int> ProjectOptions::applyToRender(Project& project, EventLoop& loop,
                                                 PhotoFiles files) const {
    // Only `copied` makes the project take in its own copies. `counted` and `read` both leave the
    // files in place, and `read` goes on to decode them below.
    const bool copyPhotos = files == PhotoFiles::copied;
    if (Result<void> applied = apply(project, loop, copyPhotos); !applied) {
        // The kind of the error picks the exit code: a usage error is the user's command line to
        // mend, anything else is a failed run.
        if (applied.error().kind != Error::Kind::usage) {
            std::cerr << describe(applied.error()) << '\n';
            return kExitFailed;
        }
        return usageError(describe(applied.error()));
    }
    if (Result<void> ready = readyToRender(project); !ready) {
        printLine(describe(ready.error()));
        return kExitFailed;
    }
    // A photo that would be a plain colour is not what the user asked for:
    // the window shows it so and says how many; here it is refused. Each is
    // looked at as taking it in would (a picture 300 pixels long), from the
    // user's own file, on every core. Copied photos are looked at as they
    // are taken in, while the make starts (see unshownPhotoError).
    if (files == PhotoFiles::read) {
        // One slot per photo, sized before any thread starts. Threads write to different elements
        // and the vector never grows, so no lock is needed. A slot left empty means the photo
        // could not be read or decoded.
        std::vector<std::optional<Bitmap>> pictures(photos_.size());
        auto lookAt = [&](std::size_t i) {
            if (Result<std::vector<std::uint8_t>> bytes = readFile(photos_[i])) {
                pictures[i] = PhotoLoader::imageFrom(*bytes, 300);
            }
        };
        std::atomic<std::size_t> next{0};
        auto look = [&] {
            // Taking the next index is a single atomic step, so no photo is looked at twice and a
            // slow one does not hold up the rest. Each thread steps past the end once and stops
            // there.
            for (std::size_t i; (i = next++) < photos_.size();) {
                // An exception that left a thread's function would end the whole program, so a
                // memory shortage must be caught inside the loop.
                try {
                    lookAt(i);
                } catch (const std::bad_alloc&) {
                    // Looked at again alone below, where a shortage that
                    // persists is the command's to report.
                }
            }
        };
        {
            // The block exists for the end of this vector's life: a jthread joins when destroyed,
            // so at the closing brace all the slots are filled. It also joins if starting a later
            // thread throws. The counter and slots are declared outside and outlive the threads.
            std::vector<std::jthread> lookers;
            // A thread for every four photos: a few photos are looked at
            // on this one, within the memory one decode at a time needs.
            const std::size_t threads = std::min<std::size_t>(
                std::max(1u, std::thread::hardware_concurrency()), (photos_.size() + 3) / 4);
            // Counting starts at 1 because the calling thread does its share in look(). Ten photos
            // on eight cores give (10 + 3) / 4 = 3 threads, so two are started; up to four photos
            // start none.
            for (std::size_t t = 1; t < threads; ++t) {
                lookers.emplace_back(look);
            }
            look();
        }
        // A picture that did not come may have met short memory beside the
        // others: it is looked at again alone.
        for (std::size_t i = 0; i < photos_.size(); ++i) {
            if (!pictures[i]) {
                lookAt(i);
            }
        }
        // Going through the slots in photo order names the first bad photo in the user's order,
        // whichever thread finished first. Each is judged against the destination that apply has
        // already set.
        for (std::size_t i = 0; i < photos_.size(); ++i) {
            if (const std::optional<Project::Unshown> why =
                    Project::unshownFor(pictures[i], project.destination())) {
                return usageError(unshownText(photos_[i], *why));
            }
        }
    }
    return std::nullopt;
}

std::optional<int> ProjectOptions::unshownPhotoError(const Project& project) const {
    // An empty list can also mean that the photos are still being looked at, so the caller must
    // wait for the intake to end before it takes nullopt as good news. runMake does so in its
    // event loop.
    const std::vector<Project::UnshownPhoto> unshown = project.unshownPhotos();
    if (unshown.empty()) return std::nullopt;
    // The index points into the project's photos, and `source` gives the name used in the message.
    // Only the first photo is named, as one usage error fills one line.
    const Photo& photo = project.photos().at(static_cast<std::size_t>(unshown.front().index));
    return usageError(unshownText(photo.source.string(), unshown.front().why));
}

Result<void> checkOutputOption(const std::string& text, const ProjectOptions& options,
                               const std::string& option) {
    // Any refusal becomes a usage error that starts with the option's name, so a command with
    // several output options tells which one was wrong.
    const std::vector<std::filesystem::path> inputs = options.inputFiles();
    if (Result<void> fits = checkOutput(text, inputs); !fits) {
        return usage(option + ": " + describe(fits.error()));
    }
    return {};
}

// Runs in three steps: OutputFile is set up, `write` fills the file at writePath(), and commit()
// puts it in place. An early return skips the commit. Errors from OutputFile are worded here with
// the user's path, while those from `write` pass through unchanged, so the callback must name the
// path itself.
Result<void> writeInPlaceOf(
    const std::string& path,
    const std::function<Result<void>(const std::filesystem::path&)>& write) {
    OutputFile out(path);
    if (const Result<void>& made = out.made(); !made) {
        const Error& e = made.error();
        return said(e.kind, "could not write " + path + " (" + describe(e) + ")", path);
    }
    if (Result<void> written = write(out.writePath()); !written) return written;
    if (Result<void> saved = out.commit(); !saved) {
        const Error& e = saved.error();
        return said(e.kind, "could not write " + path + ": " + describe(e), path);
    }
    return {};
}

Error usage(std::string line) { return said(Error::Kind::usage, std::move(line)); }

// Wraps a ready-made sentence as an Error, so that command line messages travel in the same Result
// type as those of the rest of the program. The whole sentence is the single argument of the
// commandLine reason.
Error said(Error::Kind kind, std::string line, std::filesystem::path path) {
    return failure(kind, Error::Reason::commandLine, std::move(path), Error::Action::none,
                   {std::move(line)});
}

// Prints and hands back the exit code in one go, so callers can write `return usageError(...)`,
// also where they return an optional<int>.
int usageError(const std::string& line) {
    printLine(line);
    return kExitUsage;
}

CLI::Option* needsAName(CLI::Option* option) {
    // A CLI11 check reports failure by returning text, and an empty string means the value is
    // accepted. Commands take an empty field as an option not given, so without this check an
    // empty name would be silently ignored.
    return option->check(CLI::Validator(
        [](std::string& value) {
            return value.empty() ? std::string("an empty name is not a file") : std::string();
        },
        "", "a file name"));
}

// Binds the parser straight to the fields of this object, which must therefore stay at the same
// address until parsing is over. `command_` is kept because given() later asks it which options
// were typed.
void ProjectOptions::add(CLI::App* command, Features features) {
    command_ = command;
    features_ = features;
    command->add_option("photos", photos_, "Photo files, in video order");
    command->add_option("--project", project_,
                        "A .sorvida project file; the options given beside it override its values");
    // Runs once this command's options are parsed, when given() can tell typed values from
    // defaults. A failure is stored as text, and the command reports it through projectFailure()
    // before doing anything else.
    command->parse_complete_callback([this] {
        if (Result<void> used = useProjectFile(); !used) {
            projectFailure_ = describe(used.error());
        }
    });
    if (features.photoCount) {
        command->add_option("--photos", photoCount_, "Plan for this many photos instead of files");
    }
    command->add_option("--style", style_, "Style id, or auto (default)");
    command->add_option("--effect", effect_, "Effect id, or style for the style's own (default)");
    command->add_option("--music", music_,
                        "ours[:TRACKID] | mine:FILE | video:FILE | none[:BPM] (default ours)");
    command->add_option("--start", start_, "Seconds into your own sound where the video starts");
    command->add_option("--destination", destination_, "Where the video will be posted");
    command->add_option("--pace", pace_, "slower, normal or faster");
    command->add_option("--date", date_, "YYYY-MM-DD: the day the automatic style choice uses");
    if (features.words) {
        command->add_option("--title", title_, "Title shown at the start");
        command->add_option("--end-line", endLine_, "Line shown at the end");
        command->add_option("--watermark", watermark_, "Name or handle shown on every frame");
        // One N=TEXT per --caption: the photo files after it are not its values.
        command->add_option("--caption", captions_, "N=TEXT: words on photo N (from 1)")
            ->allow_extra_args(false);
    }
}

// Tells whether the option was typed, whatever its value, so a default does not count. An option
// this command never registered, such as --photos without the photoCount feature, counts as not
// given.
bool ProjectOptions::given(const std::string& name) const {
    const CLI::Option* option = command_ != nullptr ? command_->get_option_no_throw(name) : nullptr;
    return option != nullptr && option->count() > 0;
}

namespace {

std::string exactNumber(double v) {
    char text[40];
    // Seventeen significant digits are enough for a double to survive the trip through text:
    // parseNumber reads back exactly the value from the project file. 0.1 is written as
    // 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

}  // namespace

std::optional<int> ProjectOptions::projectFailure() const {
    // Commands call this first: after a failed read the fields hold a mix of defaults and typed
    // values that must not be used.
    if (!projectFailure_) {
        return std::nullopt;
    }
    std::cerr << *projectFailure_ << '\n';
    return kExitFailed;
}

// Fills the fields that were not typed with the project's values, written in the same text form as
// on the command line. That way apply checks both sources by one set of rules, and the typed
// options win.
Result<void> ProjectOptions::useProjectFile() {
    if (project_.empty()) {
        return {};
    }
    const std::filesystem::path file(project_);
    Result<ProjectFile> read = ProjectFile::read(file);
    if (!read) {
        return std::move(read).error();
    }
    const ProjectFile& f = *read;
    // True when the photos are to come from the project: neither files nor a count were typed.
    const bool ownPhotos = !given("photos") && !given("--photos");
    // A copy without the parts the command line replaces. A project whose song has gone can thus
    // still be used with another --music, since only files that will be needed are looked for.
    ProjectFile wanted = f;
    if (!ownPhotos) {
        wanted.photos.clear();
    }
    if (given("--music")) {
        wanted.song.reset();
    }
    if (std::vector<MissingFile> missing = Project::missingIn(wanted); !missing.empty()) {
        return said(Error::Kind::notFound, project_ + ": " + missingLine(missing), file);
    }
    // Captions travel with the photos they belong to: when other photos are typed, the project's
    // captions are dropped too, as their numbers would fall on the wrong pictures.
    if (ownPhotos) {
        photos_.clear();
        std::vector<std::string> captions;
        for (std::size_t i = 0; i < f.photos.size(); ++i) {
            photos_.push_back(f.photos[i].path.string());
            if (!f.photos[i].caption.empty()) {
                // Captions take the form --caption uses, counted from 1: the photo at index 2 with
                // "Beach" becomes "3=Beach". An equals sign inside the caption does no harm, since
                // apply splits at the first one.
                captions.push_back(std::to_string(i + 1) + "=" + f.photos[i].caption);
            }
        }
        // Those given on the command line come after, and so win.
        captions_.insert(captions_.begin(), captions.begin(), captions.end());
    }
    if (!given("--style")) {
        style_ = f.style.value_or("auto");
    }
    if (!given("--effect")) {
        effect_ = f.effect ? std::string(rawValue(*f.effect)) : "style";
    }
    if (!given("--music")) {
        // Rebuilds the text --music would have had, for example "ours:" with a track id, or
        // "none:120" for a beat of 120. An absent track id leaves plain "ours".
        music_ = std::string(rawValue(f.musicMode));
        switch (f.musicMode) {
            case MusicMode::ours:
                if (f.trackID) {
                    music_ += ":" + *f.trackID;
                }
                break;
            case MusicMode::mine:
            case MusicMode::video:
                // Without this test the text would reach apply with no file and be blamed on
                // --music, which the user never typed. Here the message names the project file.
                if (!f.song) {
                    return said(
                        Error::Kind::badInput,
                        project_ + ": its music is " + music_ + " but it names no file for it",
                        file);
                }
                music_ += ":" + f.song->string();
                // The saved start belongs to the saved sound, so it is taken over only along with
                // it. When --music is typed this whole block is skipped and the project's start is
                // ignored.
                if (!given("--start") && f.musicStart != 0) {
                    start_ = exactNumber(f.musicStart);
                }
                break;
            case MusicMode::none: music_ += ":" + exactNumber(f.noMusicBPM); break;
        }
    }
    if (!given("--destination")) {
        destination_ = std::string(rawValue(f.destination));
    }
    if (!given("--pace")) {
        pace_ = std::string(id(f.pace));
    }
    // Words are copied only for a command that has the word options, the same condition under
    // which apply passes them to the project.
    if (features_.words) {
        if (!given("--title")) title_ = f.title;
        if (!given("--end-line")) endLine_ = f.endLine;
        if (!given("--watermark")) watermark_ = f.watermark;
    }
    return {};
}

std::optional<MonthDay> ProjectOptions::date() const { return parseDate(date_); }

// Works in two halves. The first checks the options and the photo and sound files and may return a
// usage error; no setter has run by then, so the project is unchanged. The second half applies the
// values and has no error return of its own. A new check belongs in the first half.
Result<void> ProjectOptions::apply(Project& project, EventLoop& loop, bool copyPhotos) const {
    // Check everything before changing anything.
    std::optional<int> photoCount;
    if (!photoCount_.empty()) {
        std::optional<double> n = parseNumber(photoCount_);
        // The limits are tested before the conversion to int, which keeps that conversion in
        // range. "1e3" passes as 1000 and "2.5" fails the floor test. Zero is allowed and gives a
        // project without photos.
        if (!n || *n < 0 || *n != std::floor(*n) || *n > 100000) {
            return usage("--photos: '" + photoCount_ + "' is not a whole number from 0 to 100000");
        }
        // This concerns typed files. A project file beside --photos causes no conflict, because
        // useProjectFile leaves its photos out when a count is given.
        if (!photos_.empty()) {
            return usage("--photos: give a count or photo files, not both");
        }
        photoCount = static_cast<int>(*n);
    }
    std::optional<double> start;
    if (!start_.empty()) {
        start = parseNumber(start_);
        if (!start) {
            return usage("--start: '" + start_ + "' is not a number of seconds");
        }
    }
    std::optional<Style> style;
    // An unset optional carries "auto" on to pickStyle, as it carries "style" on to setEffect
    // further down. It is not an error state.
    if (style_ != "auto") {
        style = Style::withId(style_);
        if (!style) {
            return usage("--style: unknown style '" + style_ + "'; valid: " + styleIds());
        }
    }
    std::optional<VideoEffect> effect;
    if (effect_ != "style") {
        effect = videoEffectFromRaw(effect_);
        if (!effect) {
            return usage("--effect: unknown effect '" + effect_ + "'; valid: style, " +
                         joinNames(kAllVideoEffects, [](VideoEffect e) { return rawValue(e); }));
        }
    }
    std::optional<Destination> destination = destinationFromRaw(destination_);
    if (!destination) {
        return usage("--destination: unknown destination '" + destination_ + "'; valid: " +
                     joinNames(kAllDestinations, [](Destination d) { return rawValue(d); }));
    }
    const std::optional<Pace> pace = paceFromId(pace_);
    if (!pace) {
        return usage("--pace: unknown pace '" + pace_ + "'; valid: slower, normal, faster");
    }
    if (!date_.empty() && !parseDate(date_)) {
        return usage("--date: '" + date_ + "' is not a date; valid: YYYY-MM-DD");
    }

    const std::string::size_type colon = music_.find(':');
    const std::string mode = music_.substr(0, colon);
    const std::string arg = colon == std::string::npos ? "" : music_.substr(colon + 1);
    // Tells "none" from "none:". The first has no argument and leaves the beat speed alone; the
    // second has an empty one, which fails as a number. In the same way "ours:" is refused as an
    // unknown song.
    const bool hasArg = colon != std::string::npos;
    const std::string musicUsage = "valid: ours[:TRACKID], mine:FILE, video:FILE, none[:BPM]";
    std::optional<MusicMode> musicMode = musicModeFromRaw(mode);
    if (!musicMode) {
        return usage("--music: unknown music '" + music_ + "'; " + musicUsage);
    }
    std::optional<double> noMusicBPM;
    if (*musicMode == MusicMode::none && hasArg) {
        noMusicBPM = parseNumber(arg);
        if (!noMusicBPM || *noMusicBPM < kMinNoMusicBPM || *noMusicBPM > kMaxNoMusicBPM) {
            return usage("--music: beat speed '" + arg + "' is not a number from " +
                         std::to_string(kMinNoMusicBPM) + " to " + std::to_string(kMaxNoMusicBPM));
        }
    }
    if (*musicMode == MusicMode::ours && hasArg) {
        const auto& tracks = project.tracks();
        // With no songs installed this holds for any id, so the message has its own wording for an
        // empty list of valid names.
        if (std::none_of(tracks.begin(), tracks.end(),
                         [&](const Track& t) { return t.id == arg; })) {
            return usage("--music: unknown song '" + arg + "'; valid: " +
                         (tracks.empty() ? std::string("(no songs installed)")
                                         : joinNames(tracks, [](const Track& t) { return t.id; })));
        }
    }
    if ((*musicMode == MusicMode::mine || *musicMode == MusicMode::video) && arg.empty()) {
        return usage("--music: " + mode + " needs a file (" + mode + ":FILE); " + musicUsage);
    }
    if (*musicMode == MusicMode::mine || *musicMode == MusicMode::video) {
        if (Result<std::uint64_t> size = readableFileSize(arg); !size) {
            return usage("--music: " + describe(size.error()));
        }
        // A start past the end of the sound asks for a video of silence; the
        // app's slider cannot go there, so here it is a mistake to name, not
        // to mend.
        if (start) {
            const std::filesystem::path file(arg);
            // Only a sound that opens, has audio and knows its length can prove the start wrong.
            // Other files pass this point and are left to useSong below. A start equal to the
            // length is refused too: for a sound of 30 s, 30 fails and 29.9 passes.
            if (Result<media::AudioDecoder> sound = media::AudioDecoder::open(file);
                sound && sound->hasAudio()) {
                if (const std::optional<double> length = sound->duration();
                    length && *start >= *length) {
                    char seconds[32];
                    std::snprintf(seconds, sizeof seconds, "%.1f", *length);
                    return usage("--start: " + start_ + " s is past the end of the sound of " +
                                 file.filename().string() + ", which lasts " + seconds + " s");
                }
            }
        }
    }
    // Keyed by photo index from 0, so "3=Sea" is stored under 2. A later caption for the same
    // photo replaces an earlier one, which is why useProjectFile puts the project's captions in
    // front. An empty text, as in "2=", therefore overrides a caption from the project.
    std::map<int, std::string> captionByPhoto;
    for (const std::string& c : captions_) {
        const std::string::size_type eq = c.find('=');
        std::optional<double> n =
            eq == std::string::npos ? std::nullopt : parseNumber(c.substr(0, eq));
        // A missing equals sign leaves `n` empty and ends up here as well, so the substr after
        // this test can rely on a valid position.
        if (!n || *n < 1 || *n != std::floor(*n) || *n > static_cast<double>(photos_.size())) {
            return usage("--caption: '" + c +
                         "' must be N=TEXT with N from 1 to the number of photos");
        }
        captionByPhoto[static_cast<int>(*n) - 1] = c.substr(eq + 1);
    }

    // A photo the project would leave out is refused here, so that plan,
    // frame and make all see the same photos.
    for (const std::string& f : photos_) {
        if (Result<std::uint64_t> size = Project::photoSize(f); !size) {
            return usage("photos: " + describe(size.error()));
        }
    }

    // Apply, in the order a user of the window would.
    if (std::optional<MonthDay> md = parseDate(date_)) {
        const MonthDay day = *md;
        // The clock keeps running as usual and only the calendar is pinned: it answers with the
        // given day whatever time it is asked about. The day is captured by value because the
        // project keeps using it after this function returns.
        project.setClock([] { return std::chrono::system_clock::now(); },
                         Calendar([day](TimePoint) { return std::optional<MonthDay>(day); }));
    }
    // The destination before the photos: a make started while they are
    // taken in has each judged against the frame it will be shown in.
    project.setDestination(*destination);
    if (photoCount) {
        std::vector<Photo> photos(static_cast<std::size_t>(*photoCount));
        for (std::size_t i = 0; i < photos.size(); ++i) {
            photos[i].id = std::to_string(i + 1);
        }
        project.setPhotos(std::move(photos));
    } else if (!photos_.empty()) {
        std::vector<std::filesystem::path> files(photos_.begin(), photos_.end());
        if (copyPhotos) {
            // Shown nowhere, so with no thumbnails; a make that starts now
            // waits for each copy only when it comes to that photo.
            project.load(files, {}, Project::LoadMode::unshown);
        } else {
            // Planning needs only the count and order; the files stay where they are.
            std::vector<Photo> photos;
            for (std::size_t i = 0; i < files.size(); ++i) {
                photos.push_back(Photo{std::to_string(i + 1), files[i], nullptr, "", files[i], ""});
            }
            project.setPhotos(std::move(photos));
        }
    }
    // Set after the photos, because each index refers to a place in the list just handed over.
    for (const auto& [index, text] : captionByPhoto) {
        project.setCaption(index, text);
    }

    project.pickStyle(style);
    project.setEffect(effect);
    project.setMusicMode(*musicMode);
    if (*musicMode == MusicMode::ours && hasArg) {
        project.setTrackID(arg);
    }
    if (noMusicBPM) {
        project.setNoMusicBPM(*noMusicBPM);
    }
    if (*musicMode == MusicMode::mine || *musicMode == MusicMode::video) {
        const std::filesystem::path file(arg);
        bool found = false;
        project.useSong(file, ownSoundName(file, *musicMode), [&] { found = true; });
        // Waits for the callback, which writes to the local `found` by reference. Returning
        // earlier would leave it pointing at a variable that is gone. The loop must be the one the
        // project was built with.
        loop.runUntil([&] { return found; });
    }
    if (start) {
        project.setMusicStart(*start);
    }
    project.setPace(*pace);
    if (features_.words) {
        project.setTitle(title_);
        project.setEndLine(endLine_);
        project.setWatermark(watermark_);
    }
    return {};
}

}  // namespace sorvida::cli
