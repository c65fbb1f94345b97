#include "model/project.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>

#include "base/files.h"
#include "model/thumbnail.h"
#include "music/song_reader.h"
#include "render/render_job.h"

namespace sorvida {

Project::Project(MainQueue& main, std::vector<Track> tracks)
    : main_(main),
      alive_(std::make_shared<bool>(true)),
      now_([] { return std::chrono::system_clock::now(); }),
      calendar_(Calendar::current()),
      tracks_(std::move(tracks)) {}

Project::Project(MainQueue& main) : Project(main, MusicLibrary::load(ResourceBundle::main())) {}

Project::~Project() { *alive_ = false; }

void Project::setClock(std::function<TimePoint()> now, Calendar calendar) {
    now_ = std::move(now);
    calendar_ = std::move(calendar);
}

void Project::setPhotos(std::vector<Photo> v) { assign(photos_, std::move(v), Field::photos); }
void Project::setStyle(std::optional<Style> v) { assign(style_, std::move(v), Field::style); }
void Project::setEffect(std::optional<VideoEffect> v) { assign(effect_, v, Field::effect); }
void Project::setMusicMode(MusicMode v) { assign(musicMode_, v, Field::musicMode); }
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
                return MusicChoice::file(*myMusic_, myMusicBPM_);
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
    // "%.0f" rounds an exact half to the even neighbour (2.5 shows 2).
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.0f", tl.duration);
    return std::to_string(tl.photosUsed) + " photos \u00B7 " + seconds + " seconds";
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
        job.photos.push_back(p.url);
        job.captions.push_back(p.caption);
    }
    job.timeline = *tl;
    job.style = style;
    job.shape = shape(destination_);
    job.music = music();
    job.musicStart = musicMode_ == MusicMode::ours ? 0.0 : musicStart_;
    job.title = title_;
    job.endLine = endLine_;
    job.fps = 30;
    job.effect = effect_ ? *effect_ : style.effect;
    job.beat = job.music.beat();
    job.watermark = watermark_;
    return job;
}

std::filesystem::path Project::photoFolder() { return tempFolder() / "photos"; }

void Project::load(std::vector<std::filesystem::path> items, std::function<void()> done) {
    // `loading` stays true until the last of overlapping loads has finished.
    ++loadsRunning_;
    assign(loading_, true, Field::loading);
    // The copying and decoding happen off the main thread; the photos of one
    // pick arrive together and in pick order.
    // The worker reaches the queue through its own reference: the project may
    // be gone by the time it posts.
    runInBackground([this, &main = main_, alive = alive_, items = std::move(items),
                     done = std::move(done)] {
        std::error_code ec;
        std::filesystem::create_directories(photoFolder(), ec);
        std::vector<Photo> added;
        for (const std::filesystem::path& item : items) {
            std::optional<std::vector<std::uint8_t>> bytes = readFile(item);
            if (!bytes || bytes->empty()) {
                continue;
            }
            std::filesystem::path copy = photoFolder() / makeUUID();
            {
                // A failed write still adds the photo; its URL then names a missing file.
                std::ofstream out(copy, std::ios::binary | std::ios::trunc);
                out.write(reinterpret_cast<const char*>(bytes->data()),
                          static_cast<std::streamsize>(bytes->size()));
            }
            added.push_back(Photo{makeUUID(), copy, makeThumbnail(*bytes, 300), ""});
        }
        main.post([this, alive, added = std::move(added), done]() mutable {
            if (!*alive) {
                return;
            }
            std::vector<Photo> all = photos_;
            all.insert(all.end(), std::make_move_iterator(added.begin()),
                       std::make_move_iterator(added.end()));
            setPhotos(std::move(all));
            setResult(std::nullopt);
            if (--loadsRunning_ == 0) {
                assign(loading_, false, Field::loading);
            }
            if (done) {
                done();
            }
        });
    });
}

void Project::useSong(std::filesystem::path url, std::string name, std::function<void()> done) {
    assign(myMusic_, std::optional<std::filesystem::path>(url), Field::myMusic);
    assign(myMusicName_, std::move(name), Field::myMusicName);
    assign(myMusicBPM_, std::optional<double>(), Field::myMusicBPM);
    assign(musicStart_, 0.0, Field::musicStart);
    runInBackground([this, &main = main_, alive = alive_, url, done = std::move(done)] {
        std::optional<double> bpm = SongReader::tempoOf(url);
        main.post([this, alive, url, bpm, done] {
            if (!*alive) {
                return;
            }
            // A late answer for a sound that is no longer the project's is dropped.
            if (myMusic_ == url) {
                assign(myMusicBPM_, bpm, Field::myMusicBPM);
            }
            if (done) {
                done();
            }
        });
    });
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
    setPhotos(std::move(v));
}

std::string Project::stamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d-%m-%Y %H.%M.%S", &local);
    return text;
}

}  // namespace sorvida
