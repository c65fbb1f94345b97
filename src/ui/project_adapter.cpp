// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/project_adapter.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QStandardPaths>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <system_error>

#include "base/dispatch.h"
#include "base/files.h"
#include "base/places.h"
#include "ui/error_words.h"
#include "ui/recent_files.h"
#include "ui/sound_output.h"
#include "ui/thumbnail_store.h"
#include "ui/video_copy.h"

namespace sorvida::ui {

namespace {

// Puts a Project within reach of QML. Choices come in as strings, URLs and numbers, are turned
// into the project's own types and handed to it, and the project reports back through an observer.
// That report lands in fieldChanged, which emits the field's signal, rebuilds the row models that
// depend on it and ends with derivedChanged for the texts worked out on demand. What is kept here
// besides the project is the row models, the thumbnails put in the shared store, the last project
// error and the song preview. The preview decodes in the background and returns to the GUI queue,
// where a request number decides whether the answer still counts.
QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
std::string utf8(const QString& s) { return s.toUtf8().toStdString(); }

// File names travel as bytes between the core and Qt, so names that are not
// valid UTF-8 survive the round trip.
std::filesystem::path toPath(const QUrl& url) {
    return std::filesystem::path(QFile::encodeName(url.toLocalFile()).toStdString());
}
QString fromPath(const std::filesystem::path& p) { return QFile::decodeName(p.c_str()); }
QUrl toUrl(const std::filesystem::path& p) { return QUrl::fromLocalFile(fromPath(p)); }

// The core writes its texts in English, for the command line too; the app
// shows them in the desktop's language. Every text that reaches here is
// listed for the translators in core_texts.cpp.
QString coreText(std::string_view s) {
    // translate() wants a null-terminated string, which a string_view does not promise, hence the
    // copy. A text without a translation comes back as it went in, so it shows in English.
    const std::string text(s);
    return QCoreApplication::translate("Sorvida", text.c_str());
}

// The common shape of the chips and destinations given to QML. An empty id stands for "no choice
// of one's own", which pickStyle and pickEffect read back as such.
QVariantMap entry(QString id, QString name, QString symbol) {
    return {{QStringLiteral("id"), std::move(id)},
            {QStringLiteral("name"), std::move(name)},
            {QStringLiteral("symbol"), std::move(symbol)}};
}

// Tests the file's MIME type first and then the types it inherits from, so a format registered
// under another family, such as application/, still counts when one of its ancestors is in the
// family asked for. The family includes its slash, so the match is on the whole first part of the
// type name. URLs that are not local files belong to no family here.
bool hasMimeFamily(const QUrl& url, QLatin1String family) {
    if (!url.isLocalFile()) {
        return false;
    }
    // Kept between calls, since canTake, dropText and dropFiles can ask about the same files one
    // after another, up to three families a file.
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(url.toLocalFile());
    if (type.name().startsWith(family)) {
        return true;
    }
    for (const QString& parent : type.allAncestors()) {
        if (parent.startsWith(family)) {
            return true;
        }
    }
    return false;
}

constexpr QLatin1String kImage("image/");
constexpr QLatin1String kAudio("audio/");
constexpr QLatin1String kVideo("video/");

}  // namespace

ProjectAdapter::ProjectAdapter(QObject* parent) : QObject(parent), bundle_(ResourceBundle::main()) {
    // The bundle is a member because it is needed again after loading: togglePreview looks up a
    // song's file in it. The project gets the GUI queue, the same one the decoded preview song is
    // posted to.
    project_ = std::make_unique<Project>(QtMainQueue::gui(), MusicLibrary::load(bundle_));
    init();
}

ProjectAdapter::ProjectAdapter(std::vector<Track> tracks, ResourceBundle bundle, QObject* parent)
    : QObject(parent), bundle_(std::move(bundle)) {
    project_ = std::make_unique<Project>(QtMainQueue::gui(), std::move(tracks));
    init();
}

ProjectAdapter::~ProjectAdapter() {
    // The observer holds a bare `this`, so it is taken off first: a change reported while the
    // members are being destroyed would otherwise call into a half-gone adapter.
    project_->setObserver({});
    // The thumbnail store is shared and outlives the adapter, so the pictures put in by
    // refreshPhotoRows have to be taken out by hand.
    for (const QString& id : registeredThumbs_) {
        ThumbnailStore::shared().remove(id);
    }
}

void ProjectAdapter::init() {
    // Shared by both constructors and run after project_ is set. The track rows are filled once by
    // hand, because up to here no observer was there to have them built.
    project_->setObserver([this](Project::Field f) { fieldChanged(f); });
    refreshTrackRows();
}

void ProjectAdapter::fieldChanged(Project::Field field) {
    using F = Project::Field;
    // A case that ends in break goes on to the track rows and derivedChanged below the switch; one
    // that returns skips both. A new field whose value feeds any computed text therefore needs
    // break, even when it has no signal of its own. Rows are refreshed before the field's signal,
    // so a handler of that signal already finds the new ones.
    switch (field) {
        case F::photos:
            refreshPhotoRows();
            emit photosChanged();
            break;
        case F::loading: emit loadingChanged(); break;
        case F::style: emit styleChanged(); break;
        case F::effect: emit effectChanged(); break;
        case F::musicMode: emit musicModeChanged(); break;
        case F::trackID: emit trackIDChanged(); break;
        case F::myMusic: emit myMusicChanged(); break;
        case F::myMusicName: emit myMusicNameChanged(); break;
        case F::myMusicBPM: emit myMusicBPMChanged(); break;
        case F::musicStart: emit musicStartChanged(); break;
        case F::noMusicBPM: emit noMusicBPMChanged(); break;
        case F::destination:
            // A photo's shape is shown or not in the destination's frame.
            refreshPhotoRows();
            emit destinationChanged();
            break;
        case F::title: emit titleChanged(); break;
        case F::endLine: emit endLineChanged(); break;
        case F::watermark: emit watermarkChanged(); break;
        case F::pace: emit paceChanged(); break;
        case F::progress: emit progressChanged(); break;
        case F::result: emit resultChanged(); break;
        case F::error: emit errorChanged(); break;
        case F::projectFile:
        case F::missing:
        case F::unreadableSound:
        case F::notFound:
            break;  // derived properties only
        // A count, not a choice: nothing derived changes with it.
        case F::intakeCount: emit intakeCountChanged(); return;
    }
    // The chosen song follows the style, and under "Auto" the photo count.
    refreshTrackRows();
    // Comes after the field's own signal and after the track rows, so a binding that reads a
    // derived property here sees everything up to date.
    emit derivedChanged();
}

void ProjectAdapter::refreshPhotoRows() {
    const std::vector<Photo>& photos = project_->photos();
    // Starts with all photos shown and then clears the ones the project lists. The indices are
    // used unchecked, so they must refer to this same photo list; that is why both are read
    // together, with no change of the project in between.
    std::vector<bool> shown(photos.size(), true);
    const std::vector<Project::UnshownPhoto> unshown = project_->unshownPhotos();
    for (const Project::UnshownPhoto& u : unshown) {
        shown[static_cast<std::size_t>(u.index)] = false;
    }
    QStringList ids;
    std::vector<PhotoRow> rows;
    rows.reserve(photos.size());
    for (std::size_t i = 0; i < photos.size(); ++i) {
        const Photo& p = photos[i];
        PhotoRow r;
        r.photoID = qs(p.id);
        r.number = static_cast<int>(i) + 1;
        r.caption = qs(p.caption);
        r.hasCaption = !p.caption.empty();
        r.hasThumb = p.thumb != nullptr;
        if (r.hasThumb) {
            // The id in this address is the key the picture is stored under in the ThumbnailStore,
            // so the two must stay the same text.
            r.thumbSource = QStringLiteral("image://thumb/") + r.photoID;
            // A picture is put in the store once per photo id and not replaced while the id stays
            // registered, which spares the work on rebuilds caused by a caption or an order
            // change. It also means that a photo's thumbnail is taken not to change under the same
            // id.
            if (!registeredThumbs_.contains(r.photoID)) {
                ThumbnailStore::shared().put(r.photoID, *p.thumb);
            }
            ids.append(r.photoID);
        }
        r.wordsItemTitle =
            p.caption.empty()
                ? QCoreApplication::translate("ProjectAdapter", "Add words on this photo…")
                : QCoreApplication::translate("ProjectAdapter", "Change the words…");
        // The first photo cannot go earlier and the last cannot go later; a single photo can do
        // neither. Writing i + 1 < size, not i < size - 1, avoids subtracting from an unsigned
        // size.
        r.canMoveEarlier = i > 0;
        r.canMoveLater = i + 1 < photos.size();
        r.shown = shown[i];
        rows.push_back(std::move(r));
    }
    // Drops the pictures of photos that are gone. With a and b registered and the photos now b and
    // c, the loop above has put c in, this one removes a, and the list becomes b and c.
    for (const QString& old : registeredThumbs_) {
        if (!ids.contains(old)) {
            ThumbnailStore::shared().remove(old);
        }
    }
    registeredThumbs_ = std::move(ids);
    // The rows go to the model after the store is up to date, so a view that asks for a picture at
    // once finds it there.
    photoRows_.setRows(std::move(rows));
    // Signalled by count alone. When one photo becomes shown and another stops being so, the
    // number stays and no signal goes out; which photo it is can be read from the rows' own
    // `shown`.
    if (static_cast<int>(unshown.size()) != unshownCount_) {
        unshownCount_ = static_cast<int>(unshown.size());
        emit unshownChanged();
    }
}

// Splits the songs over two models: the chosen one by itself, and the others in the library's
// order. With songs a, b and c and b chosen, the first holds b and the second a and c. With none
// chosen the first is empty and all songs are in the second.
void ProjectAdapter::refreshTrackRows() {
    const std::optional<Track> chosen = project_->chosenTrack();
    auto row = [&](const Track& t) {
        TrackRow r;
        r.trackID = qs(t.id);
        r.title = qs(t.title);
        r.mood = coreText(t.mood);
        r.chosen = chosen && chosen->id == t.id;
        // The empty check matters because an empty playingID_ means that nothing plays; without it
        // a track with an empty id would be marked as playing.
        r.playing = playingID_ == r.trackID && !playingID_.isEmpty();
        r.previewSymbol =
            r.playing ? QStringLiteral("stop.circle.fill") : QStringLiteral("play.circle.fill");
        r.previewLabel =
            r.playing ? QCoreApplication::translate("ProjectAdapter", "Stop")
                      : QCoreApplication::translate("ProjectAdapter", "Play %1").arg(r.title);
        return r;
    };
    std::vector<TrackRow> first;
    std::vector<TrackRow> others;
    if (chosen) {
        // Taken from chosenTrack() and not looked up in tracks(), so the row is there even if the
        // chosen song is not in that list.
        first.push_back(row(*chosen));
    }
    for (const Track& t : project_->tracks()) {
        if (!chosen || t.id != chosen->id) {
            others.push_back(row(t));
        }
    }
    chosenTrackRow_.setRows(std::move(first));
    otherTrackRows_.setRows(std::move(others));
}

// --- fields ---

QString ProjectAdapter::style() const {
    // An empty string means that no style was picked by hand. It matches the empty id of the
    // "Auto" entry in styleChips.
    return project_->style() ? qs(project_->style()->id) : QString();
}

QString ProjectAdapter::effect() const {
    // Empty when the style's own effect is used, as in the first entry of effectChips.
    return project_->effect() ? qs(rawValue(*project_->effect())) : QString();
}

QString ProjectAdapter::musicMode() const { return qs(rawValue(project_->musicMode())); }

void ProjectAdapter::setMusicMode(const QString& id) {
    // An id that names no mode is ignored and the present mode stays.
    if (std::optional<MusicMode> m = musicModeFromRaw(utf8(id))) {
        project_->setMusicMode(*m);
    }
}

QString ProjectAdapter::trackID() const {
    return project_->trackID() ? qs(*project_->trackID()) : QString();
}

QUrl ProjectAdapter::myMusic() const {
    return project_->myMusic() ? toUrl(*project_->myMusic()) : QUrl();
}

QString ProjectAdapter::myMusicName() const { return qs(project_->myMusicName()); }

QVariant ProjectAdapter::myMusicBPM() const {
    // Without a tempo this is an invalid QVariant, which QML sees as undefined, so that "none"
    // cannot be mistaken for a tempo of 0.
    return project_->myMusicBPM() ? QVariant(*project_->myMusicBPM()) : QVariant();
}

void ProjectAdapter::setMusicStart(double v) {
    // A control bound both ways writes back the value it was just given. Stopping the equal value
    // here keeps that echo from going to the project as a change.
    if (v != project_->musicStart()) {
        project_->setMusicStart(v);
    }
}

void ProjectAdapter::setNoMusicBPM(double v) {
    if (v != project_->noMusicBPM()) {
        project_->setNoMusicBPM(v);
    }
}

QString ProjectAdapter::destination() const { return qs(rawValue(project_->destination())); }

void ProjectAdapter::setDestination(const QString& id) {
    // An unknown id leaves the destination as it was.
    if (std::optional<Destination> d = destinationFromRaw(utf8(id))) {
        project_->setDestination(*d);
    }
}

QString ProjectAdapter::title() const { return qs(project_->title()); }
QString ProjectAdapter::endLine() const { return qs(project_->endLine()); }
QString ProjectAdapter::watermark() const { return qs(project_->watermark()); }

// The texts are stored exactly as typed; a binding that writes back the same
// text is not a change.
void ProjectAdapter::setTitle(const QString& v) {
    if (v != title()) {
        project_->setTitle(utf8(v));
    }
}
void ProjectAdapter::setEndLine(const QString& v) {
    if (v != endLine()) {
        project_->setEndLine(utf8(v));
    }
}
void ProjectAdapter::setWatermark(const QString& v) {
    if (v != watermark()) {
        project_->setWatermark(utf8(v));
    }
}

double ProjectAdapter::pace() const { return rawValue(project_->pace()); }

void ProjectAdapter::setPace(double raw) {
    // The number has to be one of the raw values that paces() hands out; any other is ignored and
    // not rounded to the nearest pace.
    if (std::optional<Pace> p = paceFromRaw(raw)) {
        project_->setPace(*p);
    }
}

QVariant ProjectAdapter::progress() const {
    return project_->progress() ? QVariant(*project_->progress()) : QVariant();
}

QUrl ProjectAdapter::result() const {
    // An empty URL means there is no finished video to show.
    return project_->result() ? toUrl(*project_->result()) : QUrl();
}

QString ProjectAdapter::projectName() const { return qs(project_->projectName()); }

// Example: two photos and a song missing give "2 photos could not be found: a.jpg, b.jpg. The song
// “c.mp3” could not be found." Either sentence is left out when it has nothing to name, and the
// line is empty when nothing is missing.
QString ProjectAdapter::missingLine() const {
    // Put together again from the list, as the core does, so that it can be translated.
    QStringList photos;
    QString song;
    for (const MissingFile& m : project_->missing()) {
        const QString name = QString::fromStdString(m.path.filename().string());
        // One song is named: if the list held several, the last would win. Whatever is not a song
        // is counted as a photo.
        if (m.kind == MissingFile::Kind::song) {
            song = QCoreApplication::translate("ProjectAdapter",
                                               "The song \u201C%1\u201D could not be found.")
                       .arg(name);
        } else {
            photos.append(name);
        }
    }
    const int count = static_cast<int>(photos.size());
    QString line = count == 0
                       ? QString()
                       : QCoreApplication::translate(
                             "ProjectAdapter", "%n photos could not be found: %1.", nullptr, count)
                             .arg(photos.join(QStringLiteral(", ")));
    if (!song.isEmpty()) {
        // The space is put in only between two sentences, so a line with the song alone does not
        // begin with one.
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + song;
    }
    return line;
}

bool ProjectAdapter::isBlank() const {
    // True for a window with nothing in it yet: no project file, no unsaved changes, no video
    // being made and no song of the user's own. The song is asked for by itself, so it counts
    // whatever hasUnsavedChanges() answers.
    return !hasProjectFile() && !project_->hasUnsavedChanges() && !making() && !project_->myMusic();
}

bool ProjectAdapter::openProject(const QUrl& file) {
    // Comes before the opening, so the preview song stops even when the file then turns out not to
    // open.
    stopPreview();
    const std::filesystem::path path = file.toLocalFile().toStdString();
    // On failure the words are kept for the window and the list of recent files is left alone. The
    // signal goes out even if the words are the same as before, so a second failure is reported
    // too.
    if (Result<void> opened = project_->openProject(path); !opened) {
        projectError_ = errorWords(opened.error());
        emit projectErrorChanged();
        return false;
    }
    // Success clears the error of an earlier try; dismissProjectError emits nothing when there was
    // none.
    dismissProjectError();
    RecentFiles::add(file, QString::fromLatin1(kProjectMimeType));
    return true;
}

bool ProjectAdapter::saveProject(const QUrl& file) {
    const std::optional<std::filesystem::path> own = project_->projectFile();
    const std::filesystem::path path =
        file.isEmpty() && own ? *own : std::filesystem::path(file.toLocalFile().toStdString());
    if (Result<void> saved = project_->saveProject(path); !saved) {
        projectError_ = errorWords(saved.error());
        emit projectErrorChanged();
        return false;
    }
    dismissProjectError();
    // Built from the path and not from `file`, which is empty when saving in place.
    RecentFiles::add(QUrl::fromLocalFile(QString::fromStdString(path.string())),
                     QString::fromLatin1(kProjectMimeType));
    return true;
}

void ProjectAdapter::lookForMissing(const QUrl& folder) {
    project_->lookForMissing(folder.toLocalFile().toStdString());
}

void ProjectAdapter::dismissProjectError() {
    if (!projectError_.isEmpty()) {
        projectError_.clear();
        emit projectErrorChanged();
    }
}

QUrl ProjectAdapter::projectFolder() const {
    // The folder the project file is in, or the user's documents folder for a project not saved
    // yet.
    if (const std::optional<std::filesystem::path>& own = project_->projectFile()) {
        return QUrl::fromLocalFile(QString::fromStdString(own->parent_path().string()));
    }
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString ProjectAdapter::projectFileName() const {
    const QString name = projectName().isEmpty()
                             ? QCoreApplication::translate("ProjectAdapter", "My video")
                             : projectName();
    // The extension is a view with a length, so its size is passed along instead of relying on a
    // terminating null.
    return name + QString::fromUtf8(ProjectFile::kExtension.data(),
                                    static_cast<qsizetype>(ProjectFile::kExtension.size()));
}

QVariantList ProjectAdapter::recentProjects() {
    QVariantList out;
    // Asks for at most ten entries. The name shown is worked out from the file's path by
    // ProjectFile::nameOf.
    for (const RecentFiles::Entry& e :
         RecentFiles::list(QString::fromLatin1(kProjectMimeType), 10)) {
        const QString name =
            QString::fromStdString(ProjectFile::nameOf(e.url.toLocalFile().toStdString()));
        out.append(QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("url"), e.url}});
    }
    return out;
}

QString ProjectAdapter::error() const {
    return project_->error() ? errorWords(*project_->error()) : QString();
}

// --- derived ---

// The core's line, put together again from its timeline so that it can be
// translated (the same words and rounding as Project::summary).
QString ProjectAdapter::summary() const {
    const TimelineResult r = project_->timeline();
    // timeline() gives either a problem or a timeline. After this branch has returned, std::get
    // below cannot throw.
    if (const auto* problem = std::get_if<Timeline::Problem>(&r)) {
        if (problem->kind == Timeline::Problem::Case::noPhotos) {
            return coreText(project_->summary());
        }
        // Reached for any problem other than having no photos. %1 is the destination's name and %2
        // the number of photos that fit it.
        return QCoreApplication::translate(
                   "ProjectAdapter", "Too many photos for %1: use up to %2, or pick a longer place")
            .arg(coreText(name(project_->destination())))
            .arg(problem->maxPhotos);
    }
    const Timeline& tl = std::get<Timeline>(r);
    // English keeps "1 photos"; each translation has its language's plural forms.
    const auto whole = static_cast<int>(wholeSeconds(tl.duration));
    const QString photos =
        QCoreApplication::translate("ProjectAdapter", "%n photos", nullptr, tl.photosUsed);
    const QString seconds =
        QCoreApplication::translate("ProjectAdapter", "%n seconds", nullptr, whole);
    // Both texts go in with one arg() call, which replaces the two places in a single pass; the
    // third argument of translate is a note that tells translators what the two places hold.
    return QCoreApplication::translate("ProjectAdapter", "%1 · %2", "photos · seconds")
        .arg(photos, seconds);
}

QString ProjectAdapter::pickerLabel() const {
    return project_->photos().empty()
               ? QCoreApplication::translate("ProjectAdapter", "Pick photos")
               : QCoreApplication::translate("ProjectAdapter", "Add more photos");
}

QString ProjectAdapter::chosenStyle() const { return qs(project_->chosenStyle().id); }
QString ProjectAdapter::chosenStyleName() const { return coreText(project_->chosenStyle().name); }

// The two lines are the core's, put together again here so that the names
// in them are translated too.
QString ProjectAdapter::styleLine() const {
    // The core's line serves only as the answer to whether there is something to say. The words
    // shown are put together below.
    if (project_->styleLine().empty()) {
        return {};
    }
    return QCoreApplication::translate("ProjectAdapter", "Auto picked %1 for you.")
        .arg(coreText(project_->chosenStyle().name));
}

QString ProjectAdapter::effectLine() const {
    // As in styleLine, the core's English decides whether a line is shown, not what it says. The
    // effect named is the chosen style's own.
    if (project_->effectLine().empty()) {
        return {};
    }
    const Style s = project_->chosenStyle();
    return QCoreApplication::translate("ProjectAdapter", "Using %1, which goes with %2.")
        .arg(coreText(name(s.effect)), coreText(s.name));
}

QString ProjectAdapter::chosenTrackID() const {
    std::optional<Track> t = project_->chosenTrack();
    return t ? qs(t->id) : QString();
}

QString ProjectAdapter::songButtonLabel() const {
    return hasMyMusic() ? QCoreApplication::translate("ProjectAdapter", "Choose another song")
                        : QCoreApplication::translate("ProjectAdapter", "Choose a song file");
}

QString ProjectAdapter::videoButtonLabel() const {
    return hasMyMusic() ? QCoreApplication::translate("ProjectAdapter", "Choose another video")
                        : QCoreApplication::translate("ProjectAdapter", "Choose a video");
}

QString ProjectAdapter::tempoLine() const {
    return tempoLineFor(project_->myMusicBPM(), project_->myMusicRead());
}

// Three states: a tempo was found; none yet and the song still being read; read to the end without
// a steady beat. A tempo wins over `read`. The number loses its fraction and is not rounded, so
// 127.6 shows as 127.
QString ProjectAdapter::tempoLineFor(std::optional<double> bpm, bool read) {
    if (!bpm) {
        return read ? QCoreApplication::translate("ProjectAdapter", "No steady beat found")
                    : QCoreApplication::translate("ProjectAdapter", "Finding the beat…");
    }
    return QCoreApplication::translate("ProjectAdapter", "Beat found: %1 per minute")
        .arg(static_cast<long long>(*bpm));
}

// The core's sentence, put together again so that it is translated.
QString ProjectAdapter::soundProblem() const {
    const std::optional<Project::UnreadableSound>& bad = project_->unreadableSound();
    if (!bad) {
        return {};
    }
    const QString name = fromPath(bad->file.filename());
    return bad->video
               ? QCoreApplication::translate(
                     "ProjectAdapter",
                     "The sound of “%1” can't be played. The music stays as it was.")
                     .arg(name)
               : QCoreApplication::translate(
                     "ProjectAdapter", "“%1” can't be played as a song. The music stays as it was.")
                     .arg(name);
}

QString ProjectAdapter::musicStartText() const {
    // Whole seconds, cut off and not rounded: a start at 12.9 shows as "12 s".
    return QCoreApplication::translate("ProjectAdapter", "%1 s")
        .arg(static_cast<long long>(project_->musicStart()));
}

QString ProjectAdapter::noMusicBPMText() const {
    return QString::number(static_cast<long long>(project_->noMusicBPM()));
}

QString ProjectAdapter::destinationLine() const {
    const Destination d = project_->destination();
    return QCoreApplication::translate("ProjectAdapter", "%1 · up to %2 seconds")
        .arg(coreText(label(shape(d))))
        .arg(maxSeconds(d));
}

bool ProjectAdapter::canMake() const { return project_->canMake(); }

QString ProjectAdapter::makeHint() const {
    // No hint when making is possible, nor while a video is being made, when canMake alone would
    // not tell why.
    if (project_->canMake() || project_->progress()) {
        return {};
    }
    const TimelineResult r = project_->timeline();
    const auto* problem = std::get_if<Timeline::Problem>(&r);
    // Only a timeline problem has words here; if making is impossible for another reason, the hint
    // stays empty.
    if (problem == nullptr) {
        return {};
    }
    if (problem->kind == Timeline::Problem::Case::noPhotos) {
        return QCoreApplication::translate("ProjectAdapter", "Add photos first");
    }
    // What is left is the problem of too many photos, which summary() already puts into words.
    // Using it keeps the two texts the same.
    return summary();
}

QString ProjectAdapter::progressTextFor(double progress) {
    // Cut off, not rounded, so 0.456 gives 45% and 100% does not appear before progress reaches 1.
    return QCoreApplication::translate("ProjectAdapter", "Making your video… %1%")
        .arg(static_cast<long long>(progress * 100));
}

QString ProjectAdapter::progressText() const {
    return progressTextFor(project_->progress().value_or(0));
}

double ProjectAdapter::frameAspect() const {
    const PixelSize size = pixelSize(shape(project_->destination()));
    // The cast makes this a division of doubles. For a frame of 1080 by 1920 it gives 0.5625,
    // where dividing the integers would give 0.
    return static_cast<double>(size.width) / size.height;
}

QString ProjectAdapter::destinationTip() const { return coreText(tip(project_->destination())); }

QVariantList ProjectAdapter::styleChips() const {
    // The leading entry has the empty id that style() returns when nothing was picked, so the chip
    // that matches the present choice can be found by comparing ids.
    QVariantList list{entry({}, QCoreApplication::translate("ProjectAdapter", "Auto"),
                            QStringLiteral("sparkles.rectangle.stack"))};
    for (const Style& s : Style::all()) {
        list.append(entry(qs(s.id), coreText(s.name), qs(s.symbol)));
    }
    return list;
}

QVariantList ProjectAdapter::effectChips() const {
    QVariantList list{entry({}, QCoreApplication::translate("ProjectAdapter", "Style's own"),
                            QStringLiteral("wand.and.rays"))};
    for (VideoEffect e : kAllVideoEffects) {
        list.append(entry(qs(rawValue(e)), coreText(name(e)), qs(symbol(e))));
    }
    return list;
}

QVariantList ProjectAdapter::destinations() const {
    QVariantList list;
    for (Destination d : kAllDestinations) {
        list.append(entry(qs(rawValue(d)), coreText(name(d)), qs(symbol(d))));
    }
    return list;
}

QVariantList ProjectAdapter::paces() const {
    QVariantList list;
    for (Pace p : kAllPaces) {
        // The value is the raw number that pace() returns and setPace accepts, so it can be
        // compared and sent back as it is.
        list.append(QVariantMap{{QStringLiteral("value"), rawValue(p)},
                                {QStringLiteral("name"), coreText(name(p))}});
    }
    return list;
}

QVariantList ProjectAdapter::musicModes() const {
    QVariantList list;
    for (MusicMode m : kAllMusicModes) {
        list.append(QVariantMap{{QStringLiteral("id"), qs(rawValue(m))},
                                {QStringLiteral("name"), coreText(name(m))}});
    }
    return list;
}

// --- photos ---

int ProjectAdapter::pickPhotos(const QList<QUrl>& urls) {
    std::vector<std::filesystem::path> items;
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            items.push_back(toPath(url));
        }
    }
    // Counted before the list is moved away on the next line. With a limit of 100, 120 local files
    // give 20 and 80 give 0. URLs that are not local were dropped above and are not in the number.
    // The project gets the whole list.
    const int leftOut = std::max(0, static_cast<int>(items.size()) - Project::kMaxPhotosPerPick);
    project_->pickPhotos(std::move(items));
    return leftOut;
}

std::vector<Project::HandedFile> ProjectAdapter::handedFiles(const QList<QUrl>& urls) {
    // A file whose type belongs to several families is offered as each; one
    // of none is still handed over, so that one not there is named.
    std::vector<Project::HandedFile> files;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) {
            continue;
        }
        bool any = false;
        for (const auto& [family, kind] : {std::pair(kImage, Project::FileKind::image),
                                           std::pair(kAudio, Project::FileKind::song),
                                           std::pair(kVideo, Project::FileKind::video)}) {
            if (hasMimeFamily(url, family)) {
                // There is no break after a match: a file in two families yields two entries, and
                // Project::handOver or openFiles settles which use it is put to.
                files.emplace_back(toPath(url), kind);
                any = true;
            }
        }
        if (!any) {
            files.emplace_back(toPath(url), Project::FileKind::other);
        }
    }
    return files;
}

bool ProjectAdapter::canTake(const QList<QUrl>& urls) {
    // Asks the project's own rule through handOver instead of judging the types here, and dropText
    // does the same, so both go by the same sorting. A single usable photo or sound among the
    // files is enough.
    const Project::HandOver taken = Project::handOver(handedFiles(urls));
    return !taken.images.empty() || taken.sound;
}

bool ProjectAdapter::hasAudio(const QList<QUrl>& urls) {
    return std::any_of(urls.begin(), urls.end(),
                       [](const QUrl& u) { return hasMimeFamily(u, kAudio); });
}

QString ProjectAdapter::dropText(const QList<QUrl>& urls) {
    const Project::HandOver taken = Project::handOver(handedFiles(urls));
    const bool photos = !taken.images.empty();
    // Without a sound there are two answers left: the words for photos, or an empty text when
    // nothing among the files can be used.
    if (!taken.sound) {
        return photos ? QCoreApplication::translate("ProjectAdapter", "Drop photos to add them")
                      : QString();
    }
    if (taken.soundIsVideo) {
        return photos ? QCoreApplication::translate(
                            "ProjectAdapter", "Drop to add the photos and use the video's sound")
                      : QCoreApplication::translate("ProjectAdapter",
                                                    "Drop the video to use its sound");
    }
    return photos ? QCoreApplication::translate("ProjectAdapter",
                                                "Drop to add the photos and use the song")
                  : QCoreApplication::translate("ProjectAdapter", "Drop the song to use it");
}

int ProjectAdapter::dropFiles(const QList<QUrl>& urls) {
    // The same entries that dropText judged while the files were held over the window, now really
    // taken in. The project's number is passed back for the caller; openFiles ignores it.
    return project_->openFiles(handedFiles(urls));
}

QString ProjectAdapter::notFoundLine() const {
    const std::vector<std::filesystem::path>& missing = project_->notFound();
    if (missing.empty()) {
        return {};
    }
    // The whole place as the user knows it: a name alone does not say which
    // folder was looked in.
    QStringList places;
    for (const std::filesystem::path& file : missing) {
        // The path goes through fromPath, so a name that is not valid UTF-8 is decoded as Qt does
        // for files.
        places.append(placeOf(fromPath(file)));
    }
    return missing.size() == 1
               ? QCoreApplication::translate("ProjectAdapter",
                                             "“%1” is not there, so it was not taken in.")
                     .arg(places[0])
               : QCoreApplication::translate(
                     "ProjectAdapter", "These files are not there, so they were not taken in: %1.")
                     .arg(places.join(QStringLiteral(", ")));
}

void ProjectAdapter::dismissNotFound() { project_->dismissNotFound(); }

void ProjectAdapter::movePhoto(int index, int step) { project_->movePhoto(index, step); }

void ProjectAdapter::movePhotoTo(int from, int to) { project_->movePhotoTo(from, to); }

void ProjectAdapter::removePhoto(int index) { project_->removePhoto(index); }

void ProjectAdapter::shuffle() { project_->shuffle(); }

void ProjectAdapter::clearPhotos() { project_->clearPhotos(); }

QString ProjectAdapter::captionAt(int index) const {
    const std::vector<Photo>& photos = project_->photos();
    // QML may still ask for a row that has just gone. An index below 0 or past the end gives an
    // empty text; the check has to come before the cast, which would turn −1 into a huge index.
    if (index < 0 || index >= static_cast<int>(photos.size())) {
        return {};
    }
    return qs(photos[static_cast<std::size_t>(index)].caption);
}

void ProjectAdapter::saveCaption(int index, const QString& text) {
    project_->setCaption(index, utf8(text));
}

// --- style and effect ---

void ProjectAdapter::pickStyle(const QString& id) {
    std::optional<Style> picked;
    if (!id.isEmpty()) {
        // An empty id goes on as "no style picked", which is Auto. An id that matches no style
        // returns early, because passing on the empty optional would switch to Auto instead of
        // keeping the present style.
        picked = Style::withId(utf8(id));
        if (!picked) {
            return;
        }
    }
    project_->pickStyle(std::move(picked));
}

void ProjectAdapter::pickEffect(const QString& id) {
    // Empty means the style's own effect. An unknown id matches neither branch and changes
    // nothing.
    if (id.isEmpty()) {
        project_->setEffect(std::nullopt);
    } else if (std::optional<VideoEffect> e = videoEffectFromRaw(utf8(id))) {
        project_->setEffect(*e);
    }
}

// --- music ---

void ProjectAdapter::chooseTrack(const QString& id) { project_->setTrackID(utf8(id)); }

void ProjectAdapter::setPlayingID(const QString& id) {
    if (id == playingID_) {
        return;
    }
    // The id is set before the rows are rebuilt, since refreshTrackRows reads it for the mark, the
    // symbol and the label; the signal comes last, when the rows agree with it.
    playingID_ = id;
    refreshTrackRows();
    emit playingIDChanged();
}

void ProjectAdapter::togglePreview(const QString& id) {
    // A second press on the song that plays, or is still being decoded, stops it. The chosen track
    // stays chosen.
    if (!playingID_.isEmpty() && playingID_ == id) {
        stopSong();
        setPlayingID({});
        return;
    }
    const std::vector<Track>& tracks = project_->tracks();
    auto track =
        std::find_if(tracks.begin(), tracks.end(), [&](const Track& t) { return qs(t.id) == id; });
    if (track == tracks.end()) {
        return;
    }
    std::optional<std::filesystem::path> file = MusicLibrary::pathFor(*track, bundle_);
    if (!file) {
        return;  // a preview already playing goes on
    }
    // The song before falls silent at once; this one plays from its start,
    // once, when it is decoded (the whole song, away from the GUI thread).
    // One that cannot be read, or left without a thread to decode it, is
    // still chosen and marked, and plays nothing.
    stopSong();
    QPointer<ProjectAdapter> self(this);
    static_cast<void>(
        runInBackground([self, request = songRequest_, file = *file](std::stop_token) {
            Result<PreviewSound> decoded = PreviewSound::ofFile(file);
            if (!decoded) {
                return;
            }
            // Held by a shared pointer to const, so the posted closure and the output pass the
            // decoded song around without copying its samples.
            auto sound = std::make_shared<const PreviewSound>(std::move(*decoded));
            // Back to the GUI thread, where the adapter lives. `self` is tested and used only
            // there; it is null if the window was closed while the song was being decoded.
            QtMainQueue::gui().post([self, request, sound] {
                // A late answer for a song no longer playing is dropped.
                if (self && self->songRequest_ == request) {
                    self->playSong(sound);
                }
            });
        }));
    // The row is marked before the track is chosen, so the rows rebuilt for the new choice already
    // carry the mark. Both happen without waiting for the decoding.
    setPlayingID(id);
    project_->setTrackID(utf8(id));
}

void ProjectAdapter::stopPreview() {
    stopSong();
    setPlayingID({});
}

void ProjectAdapter::playSong(std::shared_ptr<const PreviewSound> sound) {
    if (!songOutput_) {
        // The output is made for the first song that really plays, so a window in which no song is
        // tried does not create one.
        songOutput_ = std::make_unique<SoundOutput>();
    }
    songOutput_->play(std::move(sound), 0);
}

void ProjectAdapter::stopSong() {
    // Raised even when there is no output yet: the first song may still be decoding, and this is
    // what keeps it from starting after it was stopped.
    ++songRequest_;
    if (songOutput_) {
        songOutput_->stop();
    }
}

void ProjectAdapter::takeSongFile(const QUrl& url) {
    if (!url.isLocalFile()) {
        return;
    }
    project_->importSong(toPath(url));
}

void ProjectAdapter::takeVideoFile(const QUrl& url) {
    if (!url.isLocalFile()) {
        return;
    }
    project_->importVideo(toPath(url));
}

void ProjectAdapter::openFiles(const QList<QUrl>& urls) { dropFiles(urls); }

// --- making and the result ---

void ProjectAdapter::make() {
    if (!canMake()) {
        return;
    }
    // Stopped only once it is certain that making starts; a press that is refused above leaves the
    // song playing.
    stopPreview();
    project_->make();
}

void ProjectAdapter::cancelMake() { project_->cancelMake(); }

bool ProjectAdapter::hasWorkToLose() const { return project_->hasWorkToLose(); }

void ProjectAdapter::closeResult() {
    // Without a result there is nothing to put away, and the project is not told of a change.
    if (project_->result()) {
        project_->setResult(std::nullopt);
    }
}

QVariantMap ProjectAdapter::saveResultCopy(const QUrl& sourceFile, const QUrl& target) {
    auto answer = [](bool saved, QString message) {
        return QVariantMap{{QStringLiteral("saved"), saved},
                           {QStringLiteral("message"), std::move(message)}};
    };
    // Both ends have to be local, because toPath takes its path from the URL's local file part,
    // which is empty for a remote one. The answer is a map and not an exception, so QML can show
    // the message in either case.
    if (!sourceFile.isLocalFile() || !target.isLocalFile()) {
        return answer(false, QCoreApplication::translate(
                                 "ProjectAdapter",
                                 "Not saved: the copy can only go to a folder on this computer."));
    }
    if (Result<void> copied = copyVideo(toPath(sourceFile), toPath(target)); !copied) {
        return answer(false, QCoreApplication::translate("ProjectAdapter", "Not saved: %1.")
                                 .arg(errorWords(copied.error())));
    }
    // Reached only after copyVideo has reported success, so the message names a copy that was
    // finished.
    return answer(true, QCoreApplication::translate("ProjectAdapter", "Saved to %1")
                            .arg(placeOf(target.toLocalFile())));
}

QString ProjectAdapter::placeOf(const QString& path) {
    // The place as the user knows it, the home folder written "~".
    QString place = QDir::cleanPath(path);
    const QString home = QDir::homePath();
    // The slash in the test keeps a neighbour apart: with the home /home/me, /home/me/Videos
    // becomes ~/Videos while /home/me2/Videos stays whole. The home folder itself becomes "~".
    // cleanPath above has already removed doubled slashes and "..", which would spoil the
    // comparison.
    if (place == home || place.startsWith(home + QLatin1Char('/'))) {
        place = QStringLiteral("~") + place.mid(home.size());
    }
    return place;
}

QString ProjectAdapter::folderOf(const QUrl& file) {
    // absolutePath() is the folder without the file's name; placeOf then shortens the home part.
    return placeOf(QFileInfo(file.toLocalFile()).absolutePath());
}

QUrl ProjectAdapter::videosFolder() { return toUrl(userVideosFolder()); }

void ProjectAdapter::showInFileManager(const QUrl& file) {
    // The file manager interface selects the file; without it, open its folder.
    // The answer is awaited in the event loop: a file manager that is slow to
    // start must not freeze the window.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{file.toString()} << QString();
    // Worked out now and captured below, ready for the case that no file manager takes the call.
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath());
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, file, folder](QDBusPendingCallWatcher* w) {
                // Any outcome but a proper reply leads to the folder. Only if that cannot be
                // opened either does the window hear of it, with true for the folder where
                // openInPlayer sends false.
                if (w->isError() || w->reply().type() != QDBusMessage::ReplyMessage) {
                    if (!QDesktopServices::openUrl(folder)) {
                        emit nothingAnswered(file, true);
                    }
                }
                // Deleted later and not at once, because this runs inside the watcher's own
                // signal.
                w->deleteLater();
            });
}

void ProjectAdapter::openInPlayer(const QUrl& file) {
    if (!QDesktopServices::openUrl(file)) {
        emit nothingAnswered(file, false);
    }
}

QString ProjectAdapter::fileName(const QUrl& file) {
    return QFileInfo(file.toLocalFile()).fileName();
}

}  // namespace sorvida::ui
