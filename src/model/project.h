// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The document of one window: the user's photos and choices, the values
// derived from them, and the state of the current make. Every rule of the
// product lives here or below (what a pick takes in, what picking a style
// forgets, how words are stored); the window's adapter and the command line
// only translate to and from these calls.
//
// Threading: a Project lives on its main thread. Every field is read and
// written there; the long operations (load, useSong, make) do their blocking
// work on the program's worker group (runInBackground, base/dispatch.h) and
// post each result back through the MainQueue given at creation, in order.
// Each assignment calls the change observer after the value is stored.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/dispatch.h"
#include "base/result.h"
#include "catalog/destination.h"
#include "catalog/style.h"
#include "model/photo.h"
#include "model/project_file.h"
#include "music/track.h"
#include "timeline/timeline.h"

namespace sorvida {

struct RenderJob;        // timeline/render_job.h
class CopiesInProgress;  // model/intake.h

class Project {
  public:
    // The observable fields, in their order.
    enum class Field {
        photos,
        loading,
        style,
        effect,
        musicMode,
        trackID,
        myMusic,
        myMusicName,
        myMusicBPM,
        musicStart,
        noMusicBPM,
        destination,
        title,
        endLine,
        watermark,
        pace,
        progress,
        result,
        error,
        // Not one of the document's fields: how far the pick being taken
        // in has come (intakeCount).
        intakeCount,
        projectFile,
        missing,
        // Not one of the document's fields either: the sound last picked
        // that could not be read (unreadableSound).
        unreadableSound,
        // Nor this: the files last handed over that were not there (notFound).
        notFound
    };
    using Observer = std::function<void(Field)>;

    // What a file handed to the program is, as the front end tells by its type.
    enum class FileKind { image, song, video, other };

    // How many files one pick or drop takes in at most.
    static constexpr int kMaxPhotosPerPick = 100;

    // How load() takes a pick in.
    enum class LoadMode {
        // For the window: each photo gets its thumbnail, and the pick's
        // photos join the project together once all of them are in.
        shown,
        // For the command line, which shows no photo: no thumbnails; the
        // photos join at once, in one assignment, named by the copies being
        // made, and a make started meanwhile waits for each copy only when
        // it comes to that photo.
        unshown
    };

    // The photos of the picks being taken in: `done` of `total`, counted
    // from when `loading` went on; 0 of 0 while it is off.
    struct IntakeCount {
        int done = 0;
        int total = 0;
        bool operator==(const IntakeCount&) const = default;
    };

    // `tracks` is the song catalogue, read once; `main` must outlive the
    // project and its background work, which may end a moment after it.
    Project(MainQueue& main, std::vector<Track> tracks);
    // The catalogue of the program's own resource bundle.
    explicit Project(MainQueue& main);
    ~Project();

    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    void setObserver(Observer observer) { observer_ = std::move(observer); }

    // The moment and calendar the automatic style choice uses; the clock and
    // the user's calendar unless replaced (tests, the command line's --date).
    void setClock(std::function<TimePoint()> now, Calendar calendar);

    // --- observable fields ---
    const std::vector<Photo>& photos() const { return photos_; }
    void setPhotos(std::vector<Photo> v);
    bool loading() const { return loading_; }
    IntakeCount intakeCount() const { return intakeCount_; }
    const std::optional<Style>& style() const { return style_; }
    void setStyle(std::optional<Style> v);
    std::optional<VideoEffect> effect() const { return effect_; }
    void setEffect(std::optional<VideoEffect> v);
    MusicMode musicMode() const { return musicMode_; }
    void setMusicMode(MusicMode v);
    const std::optional<std::string>& trackID() const { return trackID_; }
    void setTrackID(std::optional<std::string> v);
    const std::optional<std::filesystem::path>& myMusic() const { return myMusic_; }
    const std::string& myMusicName() const { return myMusicName_; }
    std::optional<double> myMusicBPM() const { return myMusicBPM_; }
    double musicStart() const { return musicStart_; }
    void setMusicStart(double v);
    double noMusicBPM() const { return noMusicBPM_; }
    void setNoMusicBPM(double v);
    Destination destination() const { return destination_; }
    void setDestination(Destination v);
    const std::string& title() const { return title_; }
    void setTitle(std::string v);
    const std::string& endLine() const { return endLine_; }
    void setEndLine(std::string v);
    const std::string& watermark() const { return watermark_; }
    void setWatermark(std::string v);
    Pace pace() const { return pace_; }
    void setPace(Pace v);
    std::optional<double> progress() const { return progress_; }
    const std::optional<std::filesystem::path>& result() const { return result_; }
    void setResult(std::optional<std::filesystem::path> v);
    // The moment of the result a player at rest shows (restingTime of the
    // job it was made from, compose/renderer.h); none for a result that no
    // make of this project gave.
    std::optional<double> resultRestingTime() const { return resultRestingTime_; }
    // Why the last make or intake failed, as each front end words it. Its
    // files are named as the user picked them, never by the private copies.
    const std::optional<Error>& error() const { return error_; }
    // Whether the own sound's beat has been looked for (the answer may be
    // that it has none); false while it is being looked for or there is none.
    bool myMusicRead() const { return myMusicRead_; }

    // A song or video the user picked whose sound cannot be read (not a
    // sound at all, damaged, a video without sound). The music then stays
    // what it was before the pick; the next sound taken in or music choice
    // clears it.
    struct UnreadableSound {
        std::filesystem::path file;  // as the user picked it
        bool video = false;
        bool operator==(const UnreadableSound&) const = default;
    };
    const std::optional<UnreadableSound>& unreadableSound() const { return unreadableSound_; }
    // "“a.mp3” can't be played as a song. The music stays as it was." and
    // the video's sentence; empty when there is no such sound.
    std::string unreadableSoundLine() const;

    const std::vector<Track>& tracks() const { return tracks_; }

    // --- derived on every read, never cached ---
    Style chosenStyle() const;
    std::optional<Track> chosenTrack() const;
    MusicChoice music() const;
    std::string summary() const;
    TimelineResult timeline() const;
    // Seconds per beat, the same b the timeline uses.
    double beat() const { return music().beat(); }
    // Seconds into the song where the video's sound begins: 0 for our own
    // songs; for the user's own sound the first beat at or after musicStart
    // when its beats were found (MusicChoice::songStart), else musicStart.
    double songStart() const;
    // The farthest into the user's own sound a video may start: its length
    // once read (kMaxMusicStart at most), else kMaxMusicStart.
    double maxMusicStart() const;

    // The render job a make would start from now, or nothing while the
    // timeline has a problem.
    std::optional<RenderJob> renderJob() const;

    // Whether a make may start: none is running and the timeline has no problem.
    bool canMake() const;
    // Whether closing now would lose something the user did: a make is
    // running, or there are photos or words that have changed since the
    // last video was made from them; for a project with a file, any change
    // not saved.
    bool hasWorkToLose() const;
    // "Auto picked <style> for you." while the style is automatic and there
    // are photos; empty otherwise.
    std::string styleLine() const;
    // "Using <effect>, which goes with <style>." while the effect is the
    // style's own and the style has one; empty otherwise, and under "Auto"
    // while there are no photos, as styleLine.
    std::string effectLine() const;
    // The text of a make's progress: the percentage with the fraction
    // dropped (0.999 gives 99).
    static std::string progressText(double progress);

    // --- the user's edits ---
    // A pick from a file dialog or a drop: the first kMaxPhotosPerPick of
    // `items`, in order, through load(). An empty pick does nothing.
    void pickPhotos(std::vector<std::filesystem::path> items, std::function<void()> done = {});
    // Swaps the photo at `index` with its neighbour `step` (±1) away; a
    // position outside the photos changes nothing.
    void movePhoto(int index, int step);
    // Takes the photo at `from` out and puts it back so that it ends at `to`
    // (a photo dragged along the strip); the photos in between close up
    // behind it. One step to undo. A position outside the photos, or the
    // photo's own, changes nothing.
    void movePhotoTo(int from, int to);
    // Removes the photo at `index`; a position outside the photos changes nothing.
    void removePhoto(int index);
    void clearPhotos();
    // Stores the words on the photo at `index` trimmed of white space and
    // line breaks at both ends (those of Unicode, as the window's text
    // fields count them); a position that no longer exists saves nothing.
    void setCaption(int index, std::string_view text);
    // Picks a style, or "Auto" for none; either forgets the song picked from
    // the list, which belonged to the style before.
    void pickStyle(std::optional<Style> style);
    // A song dropped on the window or opened with the program: the music
    // becomes "My music" and the file is imported as importSong does.
    void dropSong(const std::filesystem::path& file, std::function<void()> done = {});
    // A video opened with the program: the music becomes "From a video" and
    // its sound is imported as importVideo does.
    void dropVideo(const std::filesystem::path& file, std::function<void()> done = {});
    // What files handed over together (a drop on the window, the program's
    // command line, "Open with" in a file manager) give: the images, the
    // first kMaxPhotosPerPick of them in order, join the photos as one pick;
    // the first song becomes "My music", or else the first video's sound the
    // music. A file that is not there gives nothing, whatever its kind: it
    // is named in `notFound` and never switches the music.
    using HandedFile = std::pair<std::filesystem::path, FileKind>;
    struct HandOver {
        std::vector<std::filesystem::path> images;
        int imagesLeftOut = 0;  // beyond the limit of one pick
        std::optional<std::filesystem::path> sound;
        bool soundIsVideo = false;
        std::vector<std::filesystem::path> missing;  // in the order given, each once
        bool empty() const { return images.empty() && !sound && missing.empty(); }
    };
    static HandOver handOver(const std::vector<HandedFile>& files);
    // Takes in what handOver() says, and answers how many images were left
    // out for the limit. `notFound` becomes the files that were not there.
    int openFiles(const std::vector<HandedFile>& files);
    // The files of the last hand-over that were not there; empty once
    // dismissed or when all were.
    const std::vector<std::filesystem::path>& notFound() const { return notFound_; }
    void dismissNotFound();

    // --- undo ---
    // What was done to the photos (a pick joining, a removal, clearing,
    // moving, shuffling, words on a photo) can be undone, the latest first,
    // and what was undone redone until the next such edit. Opening a project
    // starts a new history. The photos of an older list stay on disk while
    // the history holds them (the working folder goes with the program).
    bool canUndo() const { return !undone_.empty(); }
    bool canRedo() const { return !redone_.empty(); }
    void undo();
    void redo();
    // How many lists of photos the history keeps at most.
    static constexpr std::size_t kMaxUndo = 100;

    // --- the project file ---
    // The file the project was opened from or last saved to; none for a new one.
    const std::optional<std::filesystem::path>& projectFile() const { return projectFile_; }
    // The project's name: its file's name without ".sorvida"; empty for a new one.
    std::string projectName() const;
    // Whether saving would keep something not yet in a file: with a file,
    // any edit since it was opened or saved; without, photos or words.
    bool hasUnsavedChanges() const;
    // The project as a file holds it: the picked files (never the private
    // copies) in order, with the missing ones in their places, and the
    // fields of the file it came from that this version does not know.
    ProjectFile toFile() const;
    // Writes the project to `file` (see ProjectFile::write); on success it
    // is the project's file and nothing is unsaved.
    Result<void> saveProject(const std::filesystem::path& file);
    // Replaces everything with the project in `file`: the choices at once,
    // then the photos and the song taken in as a pick and an import are.
    // Files that are not there are left out and listed in `missing`; the
    // rest opens. An error, and no change, when the file cannot be read or
    // is no project this version opens. `done` runs on the main thread once
    // everything is in; the project is then unchanged since opening.
    Result<void> openProject(const std::filesystem::path& file, std::function<void()> done = {});
    // The files named by the opened project that were not found.
    const std::vector<MissingFile>& missing() const { return missing_; }
    // "2 photos could not be found: a.jpg, b.jpg." and the like; empty when none.
    std::string missingLine() const { return sorvida::missingLine(missing_); }
    // The files `file` names that are not there to be taken in: photos
    // that a pick would leave out, a song or video that cannot be read.
    static std::vector<MissingFile> missingIn(const ProjectFile& file);
    // Looks in `folder` for each missing file by its name; those found are
    // taken in, the photos in their places, and leave the list. `done` runs
    // on the main thread when they are in.
    void lookForMissing(const std::filesystem::path& folder, std::function<void()> done = {});

    // --- long operations ---
    // Copies each file into the "photos" folder of the private working
    // folder, makes thumbnails and appends the readable ones in order, in one
    // assignment (see LoadMode for the command line's way). The files are
    // taken in on several threads at once; a pick made while another is
    // being taken in waits for it, so picks join in the order they were
    // made. A copy that cannot be kept (a full or unwritable working folder)
    // adds none of the pick (with LoadMode::unshown: takes its photos out
    // again and stops a make that uses them) and sets `error`. `done` runs on
    // the main thread when the photos are in.
    void load(std::vector<std::filesystem::path> items, std::function<void()> done = {},
              LoadMode how = LoadMode::shown);
    // Makes `path` the project's own sound and estimates its tempo; a late
    // answer for an older sound is dropped. `done` runs on the main thread.
    void useSong(std::filesystem::path path, std::string name, std::function<void()> done = {});
    // The user's song file or video, copied privately into the working
    // folder and handed to useSong with its name (the file's name without its
    // extension, or "Sound from your video"). A copy that cannot be made
    // sets `error` and changes nothing else.
    void importSong(const std::filesystem::path& file, std::function<void()> done = {});
    void importVideo(const std::filesystem::path& file, std::function<void()> done = {});
    // Puts the photos in a uniformly random order (Fisher–Yates, secure source).
    void shuffle();
    // Renders the project into `output`, or into a new "Sorvida <stamp>.mp4"
    // in videoFolder(); returns at once, changing nothing, when the timeline
    // has a problem or a make is running (see canMake). A make still running
    // when the program ends is stopped between two frames and leaves no file.
    // Running out of memory or threads is a failure with its own sentence,
    // never a crash. `done` runs on the main thread after result or error is set.
    void make(std::function<void()> done = {}, std::optional<std::filesystem::path> output = {});
    // The same into a new "Sorvida <stamp>.mp4" in `folder`: the name is a
    // free one, and a file that takes it before the video is done (another
    // make in the same second) is kept, the video moving on to " (2)".
    void makeIn(const std::filesystem::path& folder, std::function<void()> done = {});
    // Stops the running make between two frames: its partial file is
    // removed, and once it has stopped the project is as it was before the
    // make (no result, no error) and `done` of make() runs. A make that
    // finished before the stop reached it keeps its video. Nothing happens
    // when no make runs. A project that goes away stops its make the same way.
    void cancelMake();

    // The current local date and time as "yyyy-MM-dd HH.mm.ss", so that
    // videos sort by when they were made.
    static std::string stamp();

    // Where finished videos go when no output is named: the user's videos
    // folder, subfolder "Sorvida" (not created here).
    static std::filesystem::path videoFolder();
    // A name for a new video in `folder`, "Sorvida <stamp>.mp4", with " (2)"
    // and so on before the extension when that name is taken.
    static std::filesystem::path newVideoName(const std::filesystem::path& folder);

    // The photos a make would show as plain colour, by index, and why: their
    // copy does not decode as an image (they have no thumbnail), or their
    // shape is too far from the destination's frame. The app marks them; the
    // command line refuses them.
    enum class Unshown { unreadable, shape };
    struct UnshownPhoto {
        int index = 0;
        Unshown why = Unshown::unreadable;
    };
    std::vector<UnshownPhoto> unshownPhotos() const;
    // Why a photo would show as a plain colour in a video for `destination`,
    // from a picture of it (its thumbnail, or any copy of its shape at most
    // 300 pixels long; nothing: it could not be decoded); nothing when it shows.
    static std::optional<Unshown> unshownFor(const std::optional<PictureSize>& picture,
                                             Destination destination);
    // The same for a photo, from its thumbnail or else the picture looked at.
    static std::optional<Unshown> unshownFor(const Photo& photo, Destination destination);
    static std::optional<Unshown> unshownFor(const std::optional<Bitmap>& picture,
                                             Destination destination);

    // The folder taken-in photos are copied to, made on the first call.
    static Result<std::filesystem::path> photoFolder();

    // The size of a photo file that load() takes in, or why it would leave
    // the file out: it cannot be read ("… is not a regular file" and the
    // like), or "NAME is empty".
    static Result<std::uint64_t> photoSize(const std::filesystem::path& file);

  private:
    // Everything that says which own sound the music uses, to go back to it
    // when a newly picked one cannot be read.
    struct OwnSound {
        MusicMode mode = MusicMode::ours;
        std::optional<std::filesystem::path> file;
        std::string name;
        std::optional<double> bpm;
        std::optional<Tempo::BeatGrid> grid;
        std::optional<double> length;
        std::string label;
        std::optional<std::filesystem::path> source;
        double start = 0;
        bool read = false;
    };
    OwnSound ownSound() const;
    // Goes back to `before`, telling only the fields that change; a sound
    // whose beat was still being looked for is looked at again.
    void restoreOwnSound(OwnSound before);
    // A sound the user picked, and the music to keep if it cannot be read.
    struct PickedSound {
        std::filesystem::path file;
        bool video = false;
        OwnSound before;
    };
    // importSong and importVideo, going back to `before` when the file
    // cannot be taken in or its sound cannot be read.
    void importSound(const std::filesystem::path& file, bool video, std::function<void()> done,
                     OwnSound before);
    void useSound(std::filesystem::path path, std::string name, std::function<void()> done,
                  std::optional<PickedSound> picked);
    // Looks for the beat and the length of `path` on a worker; the answer is
    // kept while `path` is still the own sound. A picked sound that turns
    // out unreadable is undone.
    void readSound(const std::filesystem::path& path, std::function<void()> done,
                   std::optional<PickedSound> picked);
    // make() and makeIn(): into `output` when given, else a free name in `folder`.
    void startMake(std::function<void()> done, std::optional<std::filesystem::path> output,
                   std::filesystem::path folder);
    // A photo to take in: the file, what it carries, and where it goes
    // among the photos (none: after them).
    struct Intake {
        std::filesystem::path file;
        std::string caption;
        std::string kept;
        std::optional<int> at;
    };
    void takeIn(std::vector<Intake> items, std::function<void()> done);
    // The song or video a project names, taken in as the picked one is.
    void takeInSound(const std::filesystem::path& file, std::function<void()> done);
    // `e` with each private copy it names replaced by the file it was taken from.
    Error shownAsPicked(Error e) const;
    // Shows why a song or video could not be taken in; nothing else changes.
    void failIntake(Error::Action action, const Error& why, const std::function<void()>& done);
    // Starts the first queued pick unless one is being taken in.
    void startNextLoad();
    // A pick taken in: its photos join (or, taken in unshown, those named
    // `joined` leave again on a failure), the next pick starts.
    void finishLoad(std::vector<Photo> added, const std::optional<Error>& failure, LoadMode how,
                    const std::vector<std::string>& joined = {});
    void notify(Field f) {
        if (isEdit(f)) {
            ++edits_;
        }
        if (observer_) {
            observer_(f);
        }
    }
    // What the user changes, as opposed to what work in progress reports.
    static bool isEdit(Field f) {
        return f != Field::loading && f != Field::myMusicBPM && f != Field::progress &&
               f != Field::result && f != Field::error && f != Field::intakeCount &&
               f != Field::projectFile && f != Field::missing && f != Field::unreadableSound &&
               f != Field::notFound;
    }
    template <typename T>
    void assign(T& slot, T value, Field f) {
        slot = std::move(value);
        notify(f);
    }

    MainQueue& main_;
    // Shared with background work so that a result posted after the project is
    // gone is dropped instead of touching freed memory.
    std::shared_ptr<bool> alive_;
    Observer observer_;
    std::function<TimePoint()> now_;
    Calendar calendar_;

    std::vector<Photo> photos_;
    // The photos before each edit that can be undone, the latest last, and
    // those of each undo, the latest last. Thumbnails are shared, so each
    // list costs only its names and words.
    // Undo and redo: the photos of the last step of `from` come back, and
    // the photos they replace become the last step of `to`.
    void stepHistory(std::vector<std::vector<Photo>>& from, std::vector<std::vector<Photo>>& to);
    std::vector<std::vector<Photo>> undone_;
    std::vector<std::vector<Photo>> redone_;
    // Makes `v` the photos as an edit the user can undo.
    void editPhotos(std::vector<Photo> v);
    bool loading_ = false;
    int loadsRunning_ = 0;  // overlapping loads; `loading` is true while any runs
    IntakeCount intakeCount_;
    // Picks waiting for the one before them, each a start of its work.
    std::deque<std::function<void()>> queuedLoads_;
    bool loadUnderWay_ = false;
    // Copies of photos already in the project (LoadMode::unshown) that are
    // still being made; a make waits for them.
    std::shared_ptr<CopiesInProgress> copies_;
    std::optional<Style> style_;
    std::optional<VideoEffect> effect_;
    MusicMode musicMode_ = MusicMode::ours;
    std::optional<std::string> trackID_;
    std::optional<std::filesystem::path> myMusic_;
    std::string myMusicName_;
    std::optional<double> myMusicBPM_;
    // Where the own sound's beats fall; set with myMusicBPM_, which it
    // follows in every notification.
    std::optional<Tempo::BeatGrid> myMusicGrid_;
    std::optional<double> myMusicLength_;  // seconds; set with myMusicBPM_ too
    bool myMusicRead_ = false;             // set with myMusicBPM_ too
    std::optional<UnreadableSound> unreadableSound_;
    std::vector<std::filesystem::path> notFound_;
    std::string myMusicLabel_;  // the picked file's name when myMusic_ is a copy
    std::optional<std::filesystem::path> myMusicSource_;  // the file myMusic_ was taken from
    double musicStart_ = 0;
    double noMusicBPM_ = 110;
    Destination destination_ = Destination::whatsappStatus;
    std::string title_;
    std::string endLine_;
    std::string watermark_;
    Pace pace_ = Pace::normal;
    std::optional<double> progress_;
    std::optional<std::filesystem::path> result_;
    std::optional<double> resultRestingTime_;
    std::optional<Error> error_;
    std::vector<Track> tracks_;

    // The running make's own stop, beside the program's: set while it runs.
    std::shared_ptr<std::stop_source> makeStop_;
    // Edits so far, and how many there were when the last video that was
    // made started: equal when the video shows everything.
    std::uint64_t edits_ = 0;
    std::uint64_t madeEdits_ = 0;
    // How many there were when the project was opened or last saved.
    std::uint64_t savedEdits_ = 0;

    std::optional<std::filesystem::path> projectFile_;
    std::vector<MissingFile> missing_;
    // The opened file's fields that this version does not know, kept for saving.
    std::string kept_;
    std::string keptMusic_;
    std::string keptWords_;
};

}  // namespace sorvida
