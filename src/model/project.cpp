// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/project.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>
#include <thread>
#include <utility>

#include "base/files.h"
#include "base/mapped_file.h"
#include "base/work_folder.h"
#include "base/words.h"
#include "media/audio_decoder.h"
#include "media/library_logs.h"
#include "model/intake.h"
#include "model/thumbnail.h"
#include "pixels/thread_pool.h"
#include "music/song_reader.h"
#include "timeline/render_job.h"

namespace sorvida {

namespace {

// `file` from the root, or as given when the working directory is gone.
std::filesystem::path absoluteOf(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    return ec ? file : absolute.lexically_normal();
}

}  // namespace

Project::Project(MainQueue& main, std::vector<Track> tracks)
    : main_(main),
      alive_(std::make_shared<bool>(true)),
      now_([] { return std::chrono::system_clock::now(); }),
      calendar_(Calendar::current()),
      tracks_(std::move(tracks)) {}

Project::Project(MainQueue& main) : Project(main, MusicLibrary::load(ResourceBundle::main())) {}

Project::~Project() {
    *alive_ = false;
    // Its video could no longer be shown to anyone.
    cancelMake();
}

void Project::setClock(std::function<TimePoint()> now, Calendar calendar) {
    now_ = std::move(now);
    calendar_ = std::move(calendar);
}

void Project::setPhotos(std::vector<Photo> v) { assign(photos_, std::move(v), Field::photos); }
void Project::setStyle(std::optional<Style> v) { assign(style_, std::move(v), Field::style); }
void Project::setEffect(std::optional<VideoEffect> v) { assign(effect_, v, Field::effect); }
void Project::setMusicMode(MusicMode v) {
    assign(musicMode_, v, Field::musicMode);
    if (unreadableSound_) {
        assign(unreadableSound_, std::optional<UnreadableSound>(), Field::unreadableSound);
    }
}
void Project::setTrackID(std::optional<std::string> v) {
    assign(trackID_, std::move(v), Field::trackID);
}
void Project::setMusicStart(double v) { assign(musicStart_, v, Field::musicStart); }
void Project::setNoMusicBPM(double v) { assign(noMusicBPM_, v, Field::noMusicBPM); }
void Project::setDestination(Destination v) { assign(destination_, v, Field::destination); }
void Project::setTitle(std::string v) { assign(title_, std::move(v), Field::title); }
void Project::setEndLine(std::string v) { assign(endLine_, std::move(v), Field::endLine); }
void Project::setWatermark(std::string v) { assign(watermark_, std::move(v), Field::watermark); }
void Project::setPace(Pace v) { assign(pace_, v, Field::pace); }
void Project::setResult(std::optional<std::filesystem::path> v) {
    // A video set from outside a make (tests) has no known resting moment.
    resultRestingTime_.reset();
    assign(result_, std::move(v), Field::result);
}

Style Project::chosenStyle() const {
    if (style_) {
        return *style_;
    }
    return AutoPick::style(static_cast<int>(photos_.size()), now_(), calendar_);
}

std::optional<Track> Project::chosenTrack() const {
    const std::string wanted = trackID_ ? *trackID_ : chosenStyle().trackID;
    for (const Track& t : tracks_) {
        if (t.id == wanted) {
            return t;
        }
    }
    if (tracks_.empty()) {
        return std::nullopt;
    }
    return tracks_.front();
}

MusicChoice Project::music() const {
    switch (musicMode_) {
        case MusicMode::ours:
            if (std::optional<Track> t = chosenTrack()) {
                return MusicChoice::ours(std::move(*t));
            }
            break;
        case MusicMode::mine:
        case MusicMode::video:
            if (myMusic_) {
                return MusicChoice::file(*myMusic_, myMusicBPM_, myMusicLabel_, myMusicGrid_);
            }
            break;
        case MusicMode::none: break;
    }
    return MusicChoice::none(noMusicBPM_);
}

TimelineResult Project::timeline() const {
    return buildTimeline(static_cast<int>(photos_.size()), chosenStyle(), beat(), destination_,
                         pace_);
}

std::string Project::summary() const {
    TimelineResult r = timeline();
    if (const auto* problem = std::get_if<Timeline::Problem>(&r)) {
        if (problem->kind == Timeline::Problem::Case::noPhotos) {
            return "Pick some photos to start";
        }
        return "Too many photos for " + std::string(name(destination_)) + ": use up to " +
               std::to_string(problem->maxPhotos) + ", or pick a longer place";
    }
    const Timeline& tl = std::get<Timeline>(r);
    return std::to_string(tl.photosUsed) + " photos \u00B7 " +
           std::to_string(wholeSeconds(tl.duration)) + " seconds";
}

std::optional<RenderJob> Project::renderJob() const {
    TimelineResult r = timeline();
    const Timeline* tl = std::get_if<Timeline>(&r);
    if (tl == nullptr) {
        return std::nullopt;
    }
    const Style style = chosenStyle();
    RenderJob job;
    for (const Photo& p : photos_) {
        job.photos.push_back(p.path);
        job.captions.push_back(p.caption);
    }
    job.timeline = *tl;
    job.style = style;
    job.shape = shape(destination_);
    job.music = music();
    job.musicStart = songStart();
    job.title = title_;
    job.endLine = endLine_;
    job.fps = 30;
    job.effect = effect_ ? *effect_ : style.effect;
    job.beat = job.music.beat();
    job.watermark = watermark_;
    return job;
}

bool Project::canMake() const { return !progress_ && std::holds_alternative<Timeline>(timeline()); }

double Project::maxMusicStart() const {
    const auto most = static_cast<double>(kMaxMusicStart);
    return myMusicLength_ && *myMusicLength_ > 0 ? std::min(*myMusicLength_, most) : most;
}

double Project::songStart() const {
    return musicMode_ == MusicMode::ours ? 0.0 : music().songStart(musicStart_);
}

bool Project::hasWorkToLose() const {
    if (progress_) {
        return true;
    }
    if (projectFile_) {
        return edits_ != savedEdits_;
    }
    const bool anything =
        !photos_.empty() || !title_.empty() || !endLine_.empty() || !watermark_.empty();
    return anything && edits_ != madeEdits_;
}

std::string Project::styleLine() const {
    if (style_ || photos_.empty()) {
        return {};
    }
    return "Auto picked " + chosenStyle().name + " for you.";
}

std::string Project::effectLine() const {
    // "Auto" with no photos has picked nothing yet, so it has no effect to name.
    if (effect_ || (!style_ && photos_.empty())) {
        return {};
    }
    const Style s = chosenStyle();
    if (s.effect == VideoEffect::none) {
        return {};
    }
    return "Using " + std::string(name(s.effect)) + ", which goes with " + s.name + ".";
}

std::string Project::progressText(double progress) {
    return "Making your video\u2026 " + std::to_string(static_cast<long long>(progress * 100)) +
           "%";
}

Result<std::uint64_t> Project::photoSize(const std::filesystem::path& file) {
    Result<std::uint64_t> size = readableFileSize(file);
    if (size && *size == 0) {
        return failure(Error::Kind::badInput, Error::Reason::outputEmpty, file,
                       Error::Action::output);
    }
    return size;
}

Result<std::filesystem::path> Project::photoFolder() {
    Result<std::filesystem::path> work = WorkFolder::path();
    if (!work) {
        return std::move(work).error();
    }
    std::filesystem::path folder = *work / "photos";
    std::error_code ec;
    if (std::filesystem::create_directory(folder, ec)) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    }
    if (ec) {
        return systemError(ec.value(), *work, Error::Action::makePhotoFolder);
    }
    return folder;
}

namespace {

// What became of one picked file.
struct PhotoIntake {
    std::optional<Photo> photo;    // absent: the item is left out
    std::optional<Error> failure;  // the copy could not be kept
    int reader = -1;               // asked for: the copy opened for reading
};

// The picked file itself, not its copy: a make holds the copy from the
// moment it is made, and the folder it is in may lose it after that.
PictureSize lookAtFile(const std::filesystem::path& item) {
    Result<std::vector<std::uint8_t>> bytes = readFile(item);
    return bytes ? lookAt(*bytes, 300) : PictureSize{};
}

// The same for the photo a waiting make begins with: decoded as the make
// decodes it for its frame, and handed over to the make, whose first frame
// then waits for one decode of the photo, not for two one after the other.
// What cannot be decoded so is looked at as any other photo (which tells an
// unreadable photo from one of a shape that is not shown).
PictureSize lookAtFirstFile(const std::filesystem::path& item, const std::filesystem::path& copy,
                            PixelSize frame, CopiesInProgress& pending) {
    Result<std::vector<std::uint8_t>> bytes = readFile(item);
    if (!bytes) return PictureSize{};
    if (std::optional<Bitmap> picture = decodeForFrame(*bytes, frame)) {
        const PictureSize size{picture->width, picture->height};
        pending.handOver(copy, DecodedPhoto{frame, std::move(*picture)});
        return size;
    }
    return lookAt(*bytes, 300);
}

PhotoIntake takeInFile(const std::filesystem::path& item, const std::filesystem::path& copy,
                       bool thumbnail, bool keepReader) {
    Result<std::uint64_t> size = Project::photoSize(item);
    if (!size) {
        return {};  // its bytes cannot be had, or there are none
    }
    Photo photo{makeUUID(), copy, nullptr, "", absoluteOf(item), ""};
    if (*size > kMaxFileBytes) {
        // Never decoded, so never copied: it shows as an unreadable photo.
        return {photo, std::nullopt};
    }
    int reader = -1;
    if (Result<void> copied = copyPrivately(item, copy, keepReader ? &reader : nullptr); !copied) {
        return {std::nullopt, within(Error::Action::copy, copied.error(), item)};
    }
    // A copy that cannot be read has no thumbnail: it shows as an unreadable
    // photo. Mapped, not read: the decoder reads only what a small picture
    // needs of it.
    if (thumbnail) {
        if (Result<MappedFile> bytes = MappedFile::open(copy, kMaxFileBytes)) {
            std::optional<Bitmap> thumb;
            try {
                thumb = makeThumbnail(bytes->bytes(), 300);
            } catch (const std::bad_alloc&) {
                // Once more: what ran short beside the other photos may be
                // there now. A shortage that persists ends the pick.
                thumb = makeThumbnail(bytes->bytes(), 300);
            }
            if (thumb) {
                photo.thumb = std::make_shared<const Bitmap>(std::move(*thumb));
            }
        }
    }
    return {photo, std::nullopt, reader};
}

}  // namespace

void Project::load(std::vector<std::filesystem::path> items, std::function<void()> done,
                   LoadMode how) {
    // `loading` stays true until the last of overlapping loads has finished.
    ++loadsRunning_;
    assign(loading_, true, Field::loading);
    // The names of the copies; taken in unshown, the photos join now under
    // them, and a make waits for each copy as it comes to it.
    std::vector<std::filesystem::path> copies(items.size());
    std::vector<std::string> joined;
    if (how == LoadMode::unshown) {
        // Without a folder nothing joins; the work reports why.
        if (Result<std::filesystem::path> folder = photoFolder()) {
            std::vector<std::filesystem::path> kept;
            std::vector<Photo> all = photos_;
            for (const std::filesystem::path& item : items) {
                if (!photoSize(item)) {
                    continue;  // left out, as the work would leave it out
                }
                kept.push_back(item);
                all.push_back(
                    Photo{makeUUID(), *folder / makeUUID(), nullptr, "", absoluteOf(item), ""});
                joined.push_back(all.back().id);
            }
            items = std::move(kept);
            copies.clear();
            for (std::size_t i = all.size() - joined.size(); i < all.size(); ++i) {
                copies.push_back(all[i].path);
            }
            if (!copies_) {
                copies_ = std::make_shared<CopiesInProgress>();
            }
            copies_->expect(copies);
            setPhotos(std::move(all));
            setResult(std::nullopt);
        }
    }
    intakeCount_.total += static_cast<int>(items.size());
    notify(Field::intakeCount);

    // The copying and decoding happen off the main thread, on several
    // threads; the photos of one pick arrive together and in pick order.
    // The worker reaches the queue through its own reference: the project may
    // be gone by the time it posts.
    std::shared_ptr<CopiesInProgress> pending = how == LoadMode::unshown ? copies_ : nullptr;
    // A make waiting for a photo goes on only with one it can show, in the
    // frame chosen when the pick was made.
    const Destination shownIn = destination_;
    const PixelSize shownFrame = pixelSize(shape(shownIn));
    auto shows = [shownIn](const PhotoIntake& in) {
        return !in.failure && in.photo && !Project::unshownFor(*in.photo, shownIn);
    };
    std::vector<std::filesystem::path> expected =
        pending ? copies : std::vector<std::filesystem::path>{};
    auto work = [this, &main = main_, alive = alive_, items = std::move(items),
                 copies = std::move(copies), joined, how, pending, shows, shownFrame,
                 done](std::stop_token stop) mutable {
        std::vector<Photo> added;
        std::optional<Error> failure;
        auto fail = [&](const Error& why) { failure = within(Error::Action::takeInPhotos, why); };
        std::vector<char> settled(items.size(), 0), judged(items.size(), 0);
        const std::uint64_t thumbnailsBefore = thumbnailsMade();
        try {
            Result<std::filesystem::path> folder = photoFolder();
            if (!folder) {
                fail(folder.error());
            } else {
                for (std::filesystem::path& copy : copies) {
                    if (copy.empty()) {
                        copy = *folder / makeUUID();
                    }
                }
                std::vector<PhotoIntake> taken(items.size());
                std::atomic<bool> failed{false};
                const std::thread::id caller = std::this_thread::get_id();
                forEachInParallel(
                    items.size(), intakeThreads(items.size(), pending != nullptr),
                    [&](std::size_t i) {
                        // Taken in for a make that may already be waiting,
                        // the intake gives way to it: the photo the make
                        // prepares (at niceness 10) comes before the rest of
                        // the pick. Only the helpers, which end with the
                        // pick: the calling thread is one of the program's
                        // workers, and an unprivileged process cannot lower
                        // a niceness again.
                        if (pending && std::this_thread::get_id() != caller) {
                            setCurrentThreadNiceness(15);
                        }
                        try {
                            taken[i] = takeInFile(items[i], copies[i], how == LoadMode::shown,
                                                  pending != nullptr);
                        } catch (const std::bad_alloc&) {
                            taken[i] = {std::nullopt, outOfMemory()};
                        }
                        if (taken[i].failure) {
                            failed = true;
                        }
                        if (pending) {
                            // Made: a make may hold it from now on.
                            pending->settle(copies[i], !taken[i].failure && taken[i].photo,
                                            std::exchange(taken[i].reader, -1));
                            settled[i] = 1;
                            // Then it is looked at for its shape, at once: a
                            // make may be waiting for this one. One that met
                            // short memory beside the others is looked at
                            // again alone below: a shortage says nothing
                            // about the photo.
                            if (taken[i].photo && !failed) {
                                try {
                                    taken[i].photo->looked =
                                        i == 0 ? lookAtFirstFile(items[i], copies[i], shownFrame,
                                                                 *pending)
                                               : lookAtFile(items[i]);
                                    pending->judge(copies[i], shows(taken[i]));
                                    judged[i] = 1;
                                } catch (const std::bad_alloc&) {
                                }
                            }
                        }
                        main.post([this, alive] {
                            if (*alive) {
                                ++intakeCount_.done;
                                notify(Field::intakeCount);
                            }
                        });
                    },
                    // A program that is ending stops between two photos; the
                    // result is dropped then anyway.
                    [&] { return failed.load() || stop.stop_requested(); });
                if (pending && !failed) {
                    for (std::size_t i = 0; i < items.size() && !stop.stop_requested(); ++i) {
                        if (!judged[i] && taken[i].photo) {
                            taken[i].photo->looked = lookAtFile(items[i]);
                            pending->judge(copies[i], shows(taken[i]));
                            judged[i] = 1;
                        }
                    }
                }
                // The first failure in pick order is the one told, as when
                // the photos were taken in one after another.
                for (PhotoIntake& in : taken) {
                    if (in.failure) {
                        fail(*in.failure);
                        break;
                    }
                    if (in.photo) {
                        added.push_back(std::move(*in.photo));
                    }
                }
            }
        } catch (const std::bad_alloc&) {
            fail(outOfMemory());
        } catch (...) {
            // Whatever else a library throws ends this pick, not the program.
            fail(unexpected(std::current_exception()));
        }
        if (debugLogging()) {
            std::fprintf(stderr, "sorvida: took in %zu of %zu photos, %llu thumbnails made%s\n",
                         added.size(), items.size(),
                         static_cast<unsigned long long>(thumbnailsMade() - thumbnailsBefore),
                         failure ? " (failed)" : "");
        }
        // Copies never made, or never looked at, will not be shown: a make
        // waiting for one stops.
        for (std::size_t i = 0; pending && i < items.size(); ++i) {
            if (!settled[i]) {
                pending->settle(copies[i], false);
            }
            if (!judged[i]) {
                pending->judge(copies[i], false);
            }
        }
        if (failure) {
            for (const std::filesystem::path& copy : copies) {
                std::error_code ec;
                std::filesystem::remove(copy, ec);
            }
            added.clear();
        }
        main.post([this, alive, added = std::move(added), failure, how, joined, done]() mutable {
            if (!*alive) {
                return;
            }
            finishLoad(std::move(added), failure, how, joined);
            if (done) {
                done();
            }
        });
    };
    queuedLoads_.push_back([this, work = std::move(work), how, joined, pending,
                            expected = std::move(expected), done]() mutable {
        if (!runInBackground(std::move(work))) {
            // No copy will be made: a make waiting for one stops.
            for (const std::filesystem::path& copy : expected) {
                pending->settle(copy, false);
            }
            finishLoad({}, within(Error::Action::takeInPhotos, outOfMemory()), how, joined);
            if (done) {
                done();
            }
        }
    });
    startNextLoad();
}

void Project::startNextLoad() {
    // One pick at a time, each on all the cores: picks join in the order
    // they were made.
    if (loadUnderWay_ || queuedLoads_.empty()) {
        return;
    }
    std::function<void()> start = std::move(queuedLoads_.front());
    queuedLoads_.pop_front();
    loadUnderWay_ = true;
    start();
}

void Project::finishLoad(std::vector<Photo> added, const std::optional<Error>& failure,
                         LoadMode how, const std::vector<std::string>& joined) {
    // A copy that could not be kept leaves the pick out as a whole: a photo
    // that silently shows a plain colour would be worse than none.
    if (failure) {
        if (how == LoadMode::unshown && !joined.empty()) {
            std::vector<Photo> kept;
            for (const Photo& p : photos_) {
                if (std::find(joined.begin(), joined.end(), p.id) == joined.end()) {
                    kept.push_back(p);
                }
            }
            setPhotos(std::move(kept));
        }
        assign(error_, failure, Field::error);
    } else if (how == LoadMode::shown) {
        std::vector<Photo> all = photos_;
        all.insert(all.end(), std::make_move_iterator(added.begin()),
                   std::make_move_iterator(added.end()));
        editPhotos(std::move(all));
    } else if (!added.empty()) {
        // The photos joined at the start; now it is known how each looks.
        // That is news, not an edit: nothing is notified.
        for (Photo& p : photos_) {
            auto in = std::find_if(added.begin(), added.end(),
                                   [&](const Photo& a) { return a.path == p.path; });
            if (in != added.end()) {
                p.looked = in->looked;
            }
        }
    }
    // Taken in unshown, the photos joined, and the result was cleared, at
    // the start; a video made from them since then stays.
    if (how == LoadMode::shown) {
        setResult(std::nullopt);
    }
    loadUnderWay_ = false;
    if (--loadsRunning_ == 0) {
        intakeCount_ = {};
        notify(Field::intakeCount);
        assign(loading_, false, Field::loading);
    }
    startNextLoad();
}

void Project::takeIn(std::vector<Intake> items, std::function<void()> done) {
    std::vector<std::filesystem::path> files;
    for (const Intake& item : items) {
        files.push_back(item.file);
    }
    std::vector<std::string> before;
    for (const Photo& p : photos_) {
        before.push_back(p.id);
    }
    // Taken in as a pick is; then the photos it added take what the project
    // says of them and go to their places.
    load(
        std::move(files),
        [this, items = std::move(items), before = std::move(before), done = std::move(done)] {
            std::vector<Photo> kept;
            std::vector<Photo> added;
            for (const Photo& p : photos_) {
                const bool old = std::find(before.begin(), before.end(), p.id) != before.end();
                (old ? kept : added).push_back(p);
            }
            if (!added.empty() && added.size() == items.size()) {
                std::vector<std::size_t> order(items.size());
                for (std::size_t i = 0; i < order.size(); ++i) {
                    order[i] = i;
                }
                // Each in the order of its place, so that it lands where it
                // was among the ones before it.
                std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                    return items[a].at.value_or(INT_MAX) < items[b].at.value_or(INT_MAX);
                });
                for (std::size_t i : order) {
                    Photo p = added[i];
                    p.caption = items[i].caption;
                    p.kept = items[i].kept;
                    const auto place = static_cast<std::size_t>(std::clamp(
                        items[i].at.value_or(INT_MAX), 0, static_cast<int>(kept.size())));
                    kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(place), std::move(p));
                }
                setPhotos(std::move(kept));
            }
            if (done) {
                done();
            }
        },
        LoadMode::shown);
}

void Project::importSong(const std::filesystem::path& file, std::function<void()> done) {
    importSound(file, false, std::move(done), ownSound());
}

void Project::importVideo(const std::filesystem::path& file, std::function<void()> done) {
    importSound(file, true, std::move(done), ownSound());
}

void Project::importSound(const std::filesystem::path& file, bool video, std::function<void()> done,
                          OwnSound before) {
    Result<std::filesystem::path> copy = Error{};
    if (video) {
        Result<std::filesystem::path> folder = WorkFolder::path();
        Result<Movie> movie =
            folder ? Movie::importFile(file, *folder) : Result<Movie>(folder.error());
        copy = movie ? Result<std::filesystem::path>(movie->path)
                     : Result<std::filesystem::path>(movie.error());
    } else if (Result<std::uint64_t> readable = readableFileSize(file); !readable) {
        copy = std::move(readable).error();
    } else {
        // The extension as written, even an empty one: "song-<UUID>." then.
        const std::string written = file.extension().string();
        const std::string extension =
            std::string(".").append(written.empty() ? written : written.substr(1));
        copy = WorkFolder::newName("song-", extension);
        if (copy) {
            if (Result<void> c = copyPrivately(file, *copy); !c) {
                copy = within(Error::Action::copy, c.error(), file);
            }
        }
    }
    if (!copy) {
        // A drop switched the music to the user's own before this.
        restoreOwnSound(std::move(before));
        failIntake(video ? Error::Action::useVideo : Error::Action::useSong, copy.error(), done);
        return;
    }
    useSound(*copy, ownSoundName(file, video ? MusicMode::video : MusicMode::mine), std::move(done),
             PickedSound{file, video, std::move(before)});
    myMusicLabel_ = file.filename().string();
    myMusicSource_ = absoluteOf(file);
}

void Project::failIntake(Error::Action action, const Error& why,
                         const std::function<void()>& done) {
    assign(error_, std::optional<Error>(within(action, why)), Field::error);
    if (done) {
        done();
    }
}

void Project::useSong(std::filesystem::path path, std::string name, std::function<void()> done) {
    useSound(std::move(path), std::move(name), std::move(done), std::nullopt);
}

void Project::useSound(std::filesystem::path path, std::string name, std::function<void()> done,
                       std::optional<PickedSound> picked) {
    if (unreadableSound_) {
        assign(unreadableSound_, std::optional<UnreadableSound>(), Field::unreadableSound);
    }
    myMusicLabel_.clear();
    myMusicSource_ = absoluteOf(path);
    assign(myMusic_, std::optional<std::filesystem::path>(path), Field::myMusic);
    assign(myMusicName_, std::move(name), Field::myMusicName);
    myMusicGrid_.reset();
    myMusicLength_.reset();
    myMusicRead_ = false;
    assign(myMusicBPM_, std::optional<double>(), Field::myMusicBPM);
    assign(musicStart_, 0.0, Field::musicStart);
    readSound(path, std::move(done), std::move(picked));
}

void Project::readSound(const std::filesystem::path& path, std::function<void()> done,
                        std::optional<PickedSound> picked) {
    auto work = [this, &main = main_, alive = alive_, path, done,
                 picked = std::move(picked)](std::stop_token) {
        Tempo::Analysis found;
        std::optional<double> length;
        // Whether any sound comes out of the file at all: one that opens
        // but whose first block fails to decode is as unreadable as one
        // that does not open.
        bool readable = false;
        try {
            if (Result<media::AudioDecoder> sound = media::AudioDecoder::open(path);
                sound && sound->hasAudio()) {
                length = sound->duration();
                readable = sound->start(0, 1, {22050, 1}) && !sound->next().empty();
            }
            if (readable) {
                found = SongReader::analysisOf(path);
            }
        } catch (...) {
            // No tempo found (out of memory, or a library's failure): the
            // timeline keeps its default speed.
            readable = readable || !picked;
        }
        // A sound without a beat to follow (silence, a held tone) has no
        // tempo for the video either: cutting it at the estimate's fastest
        // tempo would change photos every third of a second to nothing.
        if (!found.grid) {
            found.bpm.reset();
        }
        main.post([this, alive, path, found, length, readable, done, picked] {
            if (!*alive) {
                return;
            }
            // A late answer for a sound that is no longer the project's is dropped.
            if (myMusic_ == path) {
                if (!readable && picked) {
                    // The music the user had is worth more than a sound
                    // that cannot be played.
                    restoreOwnSound(picked->before);
                    assign(unreadableSound_,
                           std::optional<UnreadableSound>(
                               UnreadableSound{picked->file, picked->video}),
                           Field::unreadableSound);
                } else {
                    myMusicGrid_ = found.grid;
                    myMusicLength_ = length;
                    myMusicRead_ = true;
                    assign(myMusicBPM_, found.bpm, Field::myMusicBPM);
                }
            }
            if (done) {
                done();
            }
        });
    };
    if (!runInBackground(std::move(work)) && done) {
        done();  // no estimate could start: the tempo stays unknown
    }
}

Project::OwnSound Project::ownSound() const {
    return {musicMode_,     myMusic_,      myMusicName_,   myMusicBPM_, myMusicGrid_,
            myMusicLength_, myMusicLabel_, myMusicSource_, musicStart_, myMusicRead_};
}

void Project::restoreOwnSound(OwnSound before) {
    const bool lookAgain = before.file && !before.read && myMusic_ != before.file;
    myMusicGrid_ = std::move(before.grid);
    myMusicLength_ = before.length;
    myMusicRead_ = before.read;
    myMusicLabel_ = std::move(before.label);
    myMusicSource_ = std::move(before.source);
    if (musicMode_ != before.mode) {
        assign(musicMode_, before.mode, Field::musicMode);
    }
    if (myMusic_ != before.file) {
        assign(myMusic_, std::move(before.file), Field::myMusic);
    }
    if (myMusicName_ != before.name) {
        assign(myMusicName_, std::move(before.name), Field::myMusicName);
    }
    // Told even when equal: the length and the grid went back with it.
    assign(myMusicBPM_, before.bpm, Field::myMusicBPM);
    if (musicStart_ != before.start) {
        assign(musicStart_, before.start, Field::musicStart);
    }
    // Its own answer was dropped when the newer sound took its place.
    if (lookAgain) {
        readSound(*myMusic_, {}, std::nullopt);
    }
}

std::string Project::unreadableSoundLine() const {
    if (!unreadableSound_) {
        return {};
    }
    const std::string name = "\u201C" + unreadableSound_->file.filename().string() + "\u201D";
    return unreadableSound_->video
               ? "The sound of " + name + " can't be played. The music stays as it was."
               : name + " can't be played as a song. The music stays as it was.";
}

void Project::pickPhotos(std::vector<std::filesystem::path> items, std::function<void()> done) {
    if (items.size() > static_cast<std::size_t>(kMaxPhotosPerPick)) {
        items.resize(static_cast<std::size_t>(kMaxPhotosPerPick));
    }
    if (items.empty()) {
        if (done) {
            done();
        }
        return;
    }
    load(std::move(items), std::move(done));
}

void Project::movePhoto(int index, int step) {
    const int count = static_cast<int>(photos_.size());
    const int other = index + step;
    if (index < 0 || index >= count || other < 0 || other >= count) {
        return;
    }
    std::vector<Photo> v = photos_;
    std::swap(v[static_cast<std::size_t>(index)], v[static_cast<std::size_t>(other)]);
    editPhotos(std::move(v));
}

void Project::movePhotoTo(int from, int to) {
    const int count = static_cast<int>(photos_.size());
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) {
        return;
    }
    std::vector<Photo> v = photos_;
    const auto at = [&v](int i) { return v.begin() + i; };
    if (from < to) {
        std::rotate(at(from), at(from + 1), at(to + 1));
    } else {
        std::rotate(at(to), at(from), at(from + 1));
    }
    editPhotos(std::move(v));
}

void Project::removePhoto(int index) {
    if (index < 0 || index >= static_cast<int>(photos_.size())) {
        return;
    }
    std::vector<Photo> v = photos_;
    v.erase(v.begin() + index);
    editPhotos(std::move(v));
}

void Project::clearPhotos() {
    if (!photos_.empty()) {
        editPhotos({});
    }
}

void Project::editPhotos(std::vector<Photo> v) {
    // An edit that changed nothing (a shuffle into the same order) is
    // still told, but is no step to undo.
    if (v != photos_) {
        undone_.push_back(photos_);
        if (undone_.size() > kMaxUndo) {
            undone_.erase(undone_.begin());
        }
        redone_.clear();
    }
    setPhotos(std::move(v));
}

void Project::undo() { stepHistory(undone_, redone_); }

void Project::redo() { stepHistory(redone_, undone_); }

void Project::stepHistory(std::vector<std::vector<Photo>>& from,
                          std::vector<std::vector<Photo>>& to) {
    if (from.empty()) {
        return;
    }
    std::vector<Photo> photos = std::move(from.back());
    from.pop_back();
    to.push_back(photos_);
    setPhotos(std::move(photos));
}

void Project::setCaption(int index, std::string_view text) {
    if (index < 0 || index >= static_cast<int>(photos_.size())) {
        return;
    }
    std::vector<Photo> v = photos_;
    v[static_cast<std::size_t>(index)].caption = std::string(trimmedWords(text));
    editPhotos(std::move(v));
}

void Project::pickStyle(std::optional<Style> style) {
    setStyle(std::move(style));
    setTrackID(std::nullopt);
}

void Project::dropSong(const std::filesystem::path& file, std::function<void()> done) {
    OwnSound before = ownSound();
    setMusicMode(MusicMode::mine);
    importSound(file, false, std::move(done), std::move(before));
}

void Project::dropVideo(const std::filesystem::path& file, std::function<void()> done) {
    OwnSound before = ownSound();
    setMusicMode(MusicMode::video);
    importSound(file, true, std::move(done), std::move(before));
}

Project::HandOver Project::handOver(const std::vector<HandedFile>& files) {
    HandOver taken;
    std::optional<std::filesystem::path> song;
    std::optional<std::filesystem::path> video;
    for (const auto& [file, kind] : files) {
        // Only a file that is certainly not there is named: one that cannot
        // be looked at for another reason goes on, and its intake says why.
        std::error_code ec;
        if (std::filesystem::status(file, ec).type() == std::filesystem::file_type::not_found) {
            if (std::find(taken.missing.begin(), taken.missing.end(), file) ==
                taken.missing.end()) {
                taken.missing.push_back(file);
            }
            continue;
        }
        if (kind == FileKind::image) {
            if (static_cast<int>(taken.images.size()) < kMaxPhotosPerPick) {
                taken.images.push_back(file);
            } else {
                ++taken.imagesLeftOut;
            }
        } else if (kind == FileKind::song && !song) {
            song = file;
        } else if (kind == FileKind::video && !video) {
            video = file;
        }
    }
    taken.sound = song ? song : video;
    taken.soundIsVideo = !song && video;
    return taken;
}

int Project::openFiles(const std::vector<HandedFile>& files) {
    HandOver taken = handOver(files);
    if (taken.missing != notFound_) {
        assign(notFound_, taken.missing, Field::notFound);
    }
    pickPhotos(std::move(taken.images));
    if (taken.sound) {
        if (taken.soundIsVideo) {
            dropVideo(*taken.sound);
        } else {
            dropSong(*taken.sound);
        }
    }
    return taken.imagesLeftOut;
}

void Project::dismissNotFound() {
    if (!notFound_.empty()) {
        assign(notFound_, std::vector<std::filesystem::path>(), Field::notFound);
    }
}

void Project::shuffle() {
    std::vector<Photo> v = photos_;
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
        // Uniform in [i, size) by rejection, so no index is favoured.
        const std::uint64_t span = v.size() - i;
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
        std::uint64_t r = 0;
        do {
            secureRandomBytes(&r, sizeof r);
        } while (r >= limit);
        std::swap(v[i], v[i + static_cast<std::size_t>(r % span)]);
    }
    editPhotos(std::move(v));
}

std::string Project::stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H.%M.%S", &local);
    return text;
}

std::string Project::projectName() const {
    return projectFile_ ? ProjectFile::nameOf(*projectFile_) : std::string();
}

bool Project::hasUnsavedChanges() const {
    if (projectFile_) {
        return edits_ != savedEdits_;
    }
    return !photos_.empty() || !title_.empty() || !endLine_.empty() || !watermark_.empty();
}

ProjectFile Project::toFile() const {
    ProjectFile f;
    for (const Photo& p : photos_) {
        f.photos.push_back({p.source.empty() ? p.path : p.source, p.caption, p.kept});
    }
    // The missing photos keep their places, so that saving a project whose
    // photos are on a disk not plugged in loses none of them.
    for (const MissingFile& m : missing_) {
        if (m.kind == MissingFile::Kind::photo) {
            const auto at =
                static_cast<std::size_t>(std::clamp(m.index, 0, static_cast<int>(f.photos.size())));
            f.photos.insert(f.photos.begin() + static_cast<std::ptrdiff_t>(at),
                            {m.path, m.caption, m.kept});
        } else {
            f.song = m.path;
        }
    }
    if (style_) {
        f.style = style_->id;
    }
    f.effect = effect_;
    f.musicMode = musicMode_;
    f.trackID = trackID_;
    if (myMusicSource_ && (musicMode_ == MusicMode::mine || musicMode_ == MusicMode::video)) {
        f.song = myMusicSource_;
    }
    f.musicStart = musicStart_;
    f.noMusicBPM = noMusicBPM_;
    f.destination = destination_;
    f.pace = pace_;
    f.title = title_;
    f.endLine = endLine_;
    f.watermark = watermark_;
    f.kept = kept_;
    f.keptMusic = keptMusic_;
    f.keptWords = keptWords_;
    return f;
}

Result<void> Project::saveProject(const std::filesystem::path& file) {
    if (Result<void> written = toFile().write(file); !written) {
        return written;
    }
    savedEdits_ = edits_;
    assign(projectFile_, std::optional<std::filesystem::path>(absoluteOf(file)),
           Field::projectFile);
    return {};
}

Result<void> Project::openProject(const std::filesystem::path& file, std::function<void()> done) {
    Result<ProjectFile> read = ProjectFile::read(file);
    if (!read) {
        return std::move(read).error();
    }
    ProjectFile& f = *read;
    std::vector<MissingFile> missing = missingIn(f);
    std::vector<bool> gone(f.photos.size(), false);
    for (const MissingFile& m : missing) {
        if (m.kind == MissingFile::Kind::photo) {
            gone[static_cast<std::size_t>(m.index)] = true;
        }
    }
    std::vector<Intake> photos;
    for (std::size_t i = 0; i < f.photos.size(); ++i) {
        if (!gone[i]) {
            ProjectFile::PhotoEntry& entry = f.photos[i];
            photos.push_back({std::move(entry.path), std::move(entry.caption),
                              std::move(entry.kept), std::nullopt});
        }
    }
    std::optional<std::filesystem::path> sound;
    if ((f.musicMode == MusicMode::mine || f.musicMode == MusicMode::video) && f.song &&
        (missing.empty() || missing.back().kind != MissingFile::Kind::song)) {
        sound = f.song;
    }

    // Everything the window showed goes, as if it had just opened.
    setPhotos({});
    undone_.clear();
    redone_.clear();
    assign(result_, std::optional<std::filesystem::path>(), Field::result);
    assign(error_, std::optional<Error>(), Field::error);
    myMusicLabel_.clear();
    myMusicSource_.reset();
    myMusicGrid_.reset();
    myMusicLength_.reset();
    myMusicRead_ = false;
    assign(unreadableSound_, std::optional<UnreadableSound>(), Field::unreadableSound);
    assign(myMusic_, std::optional<std::filesystem::path>(), Field::myMusic);
    assign(myMusicName_, std::string(), Field::myMusicName);
    assign(myMusicBPM_, std::optional<double>(), Field::myMusicBPM);
    setStyle(f.style ? std::optional<Style>(Style::named(*f.style)) : std::nullopt);
    setEffect(f.effect);
    setMusicMode(f.musicMode);
    setTrackID(f.trackID);
    // Kept as the start to go back to should the sound turn out unreadable.
    setMusicStart(f.musicStart);
    setNoMusicBPM(f.noMusicBPM);
    setDestination(f.destination);
    setPace(f.pace);
    setTitle(f.title);
    setEndLine(f.endLine);
    setWatermark(f.watermark);
    kept_ = std::move(f.kept);
    keptMusic_ = std::move(f.keptMusic);
    keptWords_ = std::move(f.keptWords);
    assign(missing_, std::move(missing), Field::missing);
    assign(projectFile_, std::optional<std::filesystem::path>(absoluteOf(file)),
           Field::projectFile);

    // The photos and the sound come in on their own; the project counts as
    // saved once both are there.
    auto pending = std::make_shared<int>(2);
    const double start = f.musicStart;
    auto arrived = [this, alive = alive_, pending, done = std::move(done)] {
        if (--*pending > 0 || !*alive) {
            return;
        }
        // Taking the file's photos in is no edit to undo.
        undone_.clear();
        redone_.clear();
        savedEdits_ = edits_;
        notify(Field::projectFile);
        if (done) {
            done();
        }
    };
    takeIn(std::move(photos), arrived);
    if (sound) {
        // Named even when it cannot be used, so that saving keeps it.
        myMusicSource_ = sound;
        takeInSound(*sound, arrived);
    } else {
        arrived();
    }
    // Taking a sound in starts it from its beginning; the file's start holds.
    setMusicStart(start);
    return {};
}

std::vector<MissingFile> Project::missingIn(const ProjectFile& file) {
    std::vector<MissingFile> missing;
    for (std::size_t i = 0; i < file.photos.size(); ++i) {
        const ProjectFile::PhotoEntry& entry = file.photos[i];
        if (!photoSize(entry.path)) {
            missing.push_back({MissingFile::Kind::photo, entry.path, static_cast<int>(i),
                               entry.caption, entry.kept});
        }
    }
    const bool ownSound = file.musicMode == MusicMode::mine || file.musicMode == MusicMode::video;
    if (ownSound && file.song && !readableFileSize(*file.song)) {
        missing.push_back({MissingFile::Kind::song, *file.song, 0, "", ""});
    }
    return missing;
}

void Project::takeInSound(const std::filesystem::path& file, std::function<void()> done) {
    importSound(file, musicMode_ == MusicMode::video, std::move(done), ownSound());
}

void Project::lookForMissing(const std::filesystem::path& folder, std::function<void()> done) {
    std::vector<MissingFile> still;
    std::vector<Intake> photos;
    std::optional<std::filesystem::path> sound;
    for (MissingFile& m : missing_) {
        const std::filesystem::path candidate = folder / m.path.filename();
        const bool found = m.kind == MissingFile::Kind::photo
                               ? static_cast<bool>(photoSize(candidate))
                               : static_cast<bool>(readableFileSize(candidate));
        if (!found) {
            still.push_back(std::move(m));
        } else if (m.kind == MissingFile::Kind::photo) {
            // Its place among the photos that are there: the ones still
            // missing before it are not.
            const auto before = std::count_if(still.begin(), still.end(), [](const auto& s) {
                return s.kind == MissingFile::Kind::photo;
            });
            photos.push_back({candidate, std::move(m.caption), std::move(m.kept),
                              m.index - static_cast<int>(before)});
        } else {
            sound = candidate;
        }
    }
    assign(missing_, std::move(still), Field::missing);
    auto pending = std::make_shared<int>(2);
    auto arrived = [pending, done = std::move(done)] {
        if (--*pending == 0 && done) {
            done();
        }
    };
    if (photos.empty()) {
        arrived();
    } else {
        takeIn(std::move(photos), arrived);
    }
    if (sound) {
        const double start = musicStart_;
        myMusicSource_ = sound;
        takeInSound(*sound, arrived);
        setMusicStart(start);
    } else {
        arrived();
    }
}

}  // namespace sorvida
