// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's Project as QML sees it: one property with a change signal per
// observable field, the derived values as properties recomputed after every
// change, and the user's actions as invokable methods. The rules of the
// product (what a pick or a drop takes in, what picking a style forgets, the
// ranges of the sliders) are the core's; this class translates them to Qt
// types and adds the window's own labels, and QML only binds and calls.
//
// Threading: lives on the GUI thread. The project's long operations run on
// background threads and come back through a queue bound to this object's
// thread, in the order they were posted; a result that comes back after the
// adapter is gone is dropped.

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <memory>

#include "model/preview.h"
#include "model/project.h"
#include "ui/list_models.h"
#include "ui/qt_main_queue.h"

namespace sorvida::ui {

class SoundOutput;

class ProjectAdapter : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Project)

    // --- the observable fields of the project ---
    Q_PROPERTY(sorvida::ui::RowModel* photos READ photoModel NOTIFY photosChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // The photos being taken in: intakeDone of intakeTotal (0 of 0 while none are).
    Q_PROPERTY(int intakeDone READ intakeDone NOTIFY intakeCountChanged)
    Q_PROPERTY(int intakeTotal READ intakeTotal NOTIFY intakeCountChanged)
    // The picked style's id; empty means "Auto".
    Q_PROPERTY(QString style READ style NOTIFY styleChanged)
    // The picked effect's id; empty means the style's own.
    Q_PROPERTY(QString effect READ effect NOTIFY effectChanged)
    Q_PROPERTY(QString musicMode READ musicMode WRITE setMusicMode NOTIFY musicModeChanged)
    // The song picked from the list; empty means the style's own.
    Q_PROPERTY(QString trackID READ trackID NOTIFY trackIDChanged)
    Q_PROPERTY(QUrl myMusic READ myMusic NOTIFY myMusicChanged)
    Q_PROPERTY(QString myMusicName READ myMusicName NOTIFY myMusicNameChanged)
    // A number, or undefined while unknown.
    Q_PROPERTY(QVariant myMusicBPM READ myMusicBPM NOTIFY myMusicBPMChanged)
    Q_PROPERTY(double musicStart READ musicStart WRITE setMusicStart NOTIFY musicStartChanged)
    Q_PROPERTY(double noMusicBPM READ noMusicBPM WRITE setNoMusicBPM NOTIFY noMusicBPMChanged)
    Q_PROPERTY(QString destination READ destination WRITE setDestination NOTIFY destinationChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString endLine READ endLine WRITE setEndLine NOTIFY endLineChanged)
    Q_PROPERTY(QString watermark READ watermark WRITE setWatermark NOTIFY watermarkChanged)
    // The pace's raw value: 2, 1 or 0.5.
    Q_PROPERTY(double pace READ pace WRITE setPace NOTIFY paceChanged)
    // A number from 0 to 1 while a make runs, undefined otherwise.
    Q_PROPERTY(QVariant progress READ progress NOTIFY progressChanged)
    // The finished video; empty when there is none to show.
    Q_PROPERTY(QUrl result READ result NOTIFY resultChanged)
    // The moment of the finished video its player shows at rest: the first
    // photo whole (Project::resultRestingTime); −1 when not known.
    Q_PROPERTY(double resultRestingTime READ resultRestingTime NOTIFY resultChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

    // --- the preview of a catalogue song (the main screen's player) ---
    Q_PROPERTY(QString playingID READ playingID NOTIFY playingIDChanged)

    // --- derived, recomputed after every change ---
    Q_PROPERTY(int photoCount READ photoCount NOTIFY derivedChanged)
    // Photos the video would show as a plain colour (they cannot be read, or
    // are too long and thin for the destination's frame); their tiles say so.
    Q_PROPERTY(int unshownPhotoCount READ unshownPhotoCount NOTIFY unshownChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY derivedChanged)
    Q_PROPERTY(QString pickerLabel READ pickerLabel NOTIFY derivedChanged)
    Q_PROPERTY(QString chosenStyle READ chosenStyle NOTIFY derivedChanged)
    Q_PROPERTY(QString chosenStyleName READ chosenStyleName NOTIFY derivedChanged)
    Q_PROPERTY(QString styleLine READ styleLine NOTIFY derivedChanged)
    Q_PROPERTY(QString effectLine READ effectLine NOTIFY derivedChanged)
    Q_PROPERTY(QString chosenTrackID READ chosenTrackID NOTIFY derivedChanged)
    Q_PROPERTY(sorvida::ui::RowModel* chosenTrackRow READ chosenTrackModel CONSTANT)
    Q_PROPERTY(sorvida::ui::RowModel* otherTrackRows READ otherTrackModel CONSTANT)
    Q_PROPERTY(bool hasMyMusic READ hasMyMusic NOTIFY derivedChanged)
    Q_PROPERTY(QString songButtonLabel READ songButtonLabel NOTIFY derivedChanged)
    Q_PROPERTY(QString videoButtonLabel READ videoButtonLabel NOTIFY derivedChanged)
    Q_PROPERTY(QString tempoLine READ tempoLine NOTIFY derivedChanged)
    // Why the song or video just picked is not the music; empty when it is.
    Q_PROPERTY(QString soundProblem READ soundProblem NOTIFY derivedChanged)
    // The sliders' read-outs: whole numbers, the fraction dropped.
    Q_PROPERTY(QString musicStartText READ musicStartText NOTIFY derivedChanged)
    Q_PROPERTY(QString noMusicBPMText READ noMusicBPMText NOTIFY derivedChanged)
    Q_PROPERTY(QString destinationLine READ destinationLine NOTIFY derivedChanged)
    Q_PROPERTY(bool canMake READ canMake NOTIFY derivedChanged)
    // Whether Edit ▸ Undo and Redo have a photo edit to go back or forward to.
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY derivedChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY derivedChanged)
    Q_PROPERTY(QString makeHint READ makeHint NOTIFY derivedChanged)
    Q_PROPERTY(bool making READ making NOTIFY derivedChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY derivedChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY derivedChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY derivedChanged)
    // Width ÷ height of the destination's frame shape, and its posting tip.
    Q_PROPERTY(double frameAspect READ frameAspect NOTIFY derivedChanged)
    Q_PROPERTY(QString destinationTip READ destinationTip NOTIFY derivedChanged)

    // --- the project file ---
    // The file's name without ".sorvida"; empty for a project never saved.
    Q_PROPERTY(QString projectName READ projectName NOTIFY derivedChanged)
    Q_PROPERTY(bool hasProjectFile READ hasProjectFile NOTIFY derivedChanged)
    // Whether there are changes a save would keep (the title's mark).
    Q_PROPERTY(bool unsaved READ unsaved NOTIFY derivedChanged)
    // "2 photos could not be found: a.jpg, b.jpg." and the like; empty when none.
    Q_PROPERTY(QString missingLine READ missingLine NOTIFY derivedChanged)
    // Why the last open or save failed; empty once dismissed or after a success.
    Q_PROPERTY(QString projectError READ projectError NOTIFY projectErrorChanged)
    // The files handed over last that were not there (see notFoundLine).
    Q_PROPERTY(QString notFoundLine READ notFoundLine NOTIFY derivedChanged)

    // --- the fixed catalogues, as lists of {id, name, symbol} ---
    Q_PROPERTY(QVariantList styleChips READ styleChips CONSTANT)
    Q_PROPERTY(QVariantList effectChips READ effectChips CONSTANT)
    Q_PROPERTY(QVariantList destinations READ destinations CONSTANT)
    Q_PROPERTY(QVariantList paces READ paces CONSTANT)
    Q_PROPERTY(QVariantList musicModes READ musicModes CONSTANT)
    // The sliders' ranges: the beat speed without music, where the own sound starts.
    Q_PROPERTY(int minNoMusicBPM READ minNoMusicBPM CONSTANT)
    Q_PROPERTY(int maxNoMusicBPM READ maxNoMusicBPM CONSTANT)
    Q_PROPERTY(double maxMusicStart READ maxMusicStart NOTIFY myMusicBPMChanged)

  public:
    // How many files one pick or drop takes at most.
    static constexpr int kMaxPhotosPerPick = Project::kMaxPhotosPerPick;

    // A project with the program's own song catalogue.
    explicit ProjectAdapter(QObject* parent = nullptr);
    // A project over a given catalogue and resource bundle (tests).
    ProjectAdapter(std::vector<Track> tracks, ResourceBundle bundle, QObject* parent = nullptr);
    ~ProjectAdapter() override;

    Project& project() { return *project_; }

    PhotoListModel* photos() { return &photoRows_; }
    RowModel* photoModel() { return &photoRows_; }
    bool loading() const { return project_->loading(); }
    int intakeDone() const { return project_->intakeCount().done; }
    int intakeTotal() const { return project_->intakeCount().total; }
    QString style() const;
    QString effect() const;
    QString musicMode() const;
    void setMusicMode(const QString& id);
    QString trackID() const;
    QUrl myMusic() const;
    QString myMusicName() const;
    QVariant myMusicBPM() const;
    double musicStart() const { return project_->musicStart(); }
    void setMusicStart(double v);
    double noMusicBPM() const { return project_->noMusicBPM(); }
    void setNoMusicBPM(double v);
    QString destination() const;
    void setDestination(const QString& id);
    QString title() const;
    void setTitle(const QString& v);
    QString endLine() const;
    void setEndLine(const QString& v);
    QString watermark() const;
    void setWatermark(const QString& v);
    double pace() const;
    void setPace(double raw);
    QVariant progress() const;
    QUrl result() const;
    double resultRestingTime() const { return project_->resultRestingTime().value_or(-1); }
    QString error() const;
    QString playingID() const { return playingID_; }

    int photoCount() const { return static_cast<int>(project_->photos().size()); }
    int unshownPhotoCount() const { return unshownCount_; }
    QString summary() const;
    QString pickerLabel() const;
    QString chosenStyle() const;
    QString chosenStyleName() const;
    QString styleLine() const;
    QString effectLine() const;
    QString chosenTrackID() const;
    TrackListModel* chosenTrackRow() { return &chosenTrackRow_; }
    TrackListModel* otherTrackRows() { return &otherTrackRows_; }
    RowModel* chosenTrackModel() { return &chosenTrackRow_; }
    RowModel* otherTrackModel() { return &otherTrackRows_; }
    bool hasMyMusic() const { return project_->myMusic().has_value(); }
    QString songButtonLabel() const;
    QString videoButtonLabel() const;
    QString tempoLine() const;
    QString soundProblem() const;
    QString musicStartText() const;
    QString noMusicBPMText() const;
    QString destinationLine() const;
    bool canMake() const;
    // Why "Make video" cannot be pressed: the timeline's problem in the
    // user's words; empty when it can, and while a video is being made.
    QString makeHint() const;
    bool making() const { return project_->progress().has_value(); }
    QString progressText() const;
    bool hasError() const { return project_->error().has_value(); }
    bool hasResult() const { return project_->result().has_value(); }
    double frameAspect() const;
    QString destinationTip() const;

    QVariantList styleChips() const;
    QVariantList effectChips() const;
    QVariantList destinations() const;
    QVariantList paces() const;
    QVariantList musicModes() const;
    static int minNoMusicBPM() { return kMinNoMusicBPM; }
    static int maxNoMusicBPM() { return kMaxNoMusicBPM; }
    double maxMusicStart() const { return project_->maxMusicStart(); }

    // The overlay's text for a progress value: the percentage with the
    // fraction dropped (0.999 gives 99).
    static QString progressTextFor(double progress);
    // The song information's tempo line: the tempo with the fraction dropped.
    // While `read` is false the beat is still being looked for.
    static QString tempoLineFor(std::optional<double> bpm, bool read = false);

    // --- photos ---
    // Takes in the local files among `urls`, the first 100, in order
    // (Project::pickPhotos), and answers how many were left out for that limit.
    Q_INVOKABLE int pickPhotos(const QList<QUrl>& urls);
    // Whether a drag carries something a drop would take (photos, a song or
    // a video's sound), and whether it carries a song.
    Q_INVOKABLE static bool canTake(const QList<QUrl>& urls);
    Q_INVOKABLE static bool hasAudio(const QList<QUrl>& urls);
    // What the window says while the drag is over it: what a drop would take.
    Q_INVOKABLE static QString dropText(const QList<QUrl>& urls);
    // A drop: every kind it holds is taken (Project::openFiles); answers how
    // many images were left out for the limit of one pick.
    Q_INVOKABLE int dropFiles(const QList<QUrl>& urls);
    // Swaps the photo at `index` with its neighbour `step` (±1) away.
    Q_INVOKABLE void movePhoto(int index, int step);
    // A photo dragged along the strip: from `from` to end at `to`.
    Q_INVOKABLE void movePhotoTo(int from, int to);
    Q_INVOKABLE void removePhoto(int index);
    Q_INVOKABLE void shuffle();
    Q_INVOKABLE void clearPhotos();
    Q_INVOKABLE void undo() { project_->undo(); }
    Q_INVOKABLE void redo() { project_->redo(); }
    bool canUndo() const { return project_->canUndo(); }
    bool canRedo() const { return project_->canRedo(); }
    Q_INVOKABLE QString captionAt(int index) const;
    // Stores `text` trimmed of white space and line breaks at both ends; a
    // position that no longer exists saves nothing.
    Q_INVOKABLE void saveCaption(int index, const QString& text);

    // --- style and effect ---
    // Picks a style by id, or "Auto" for an empty id; either forgets the song
    // picked from the list.
    Q_INVOKABLE void pickStyle(const QString& id);
    // Picks an effect by id, or the style's own for an empty id.
    Q_INVOKABLE void pickEffect(const QString& id);

    // --- music ---
    Q_INVOKABLE void chooseTrack(const QString& id);
    // Starts the song's preview, or stops it when it is the one marked playing.
    Q_INVOKABLE void togglePreview(const QString& id);
    Q_INVOKABLE void stopPreview();
    // A song file: copied to "song-<UUID>.<ext>" in the temporary folder and
    // taken as the project's own sound under its name without extension.
    Q_INVOKABLE void takeSongFile(const QUrl& url);
    // A video: its private copy becomes the own sound, "Sound from your video".
    Q_INVOKABLE void takeVideoFile(const QUrl& url);
    // Files handed over on the command line ("Open with" in a file manager),
    // taken as a drop is.
    void openFiles(const QList<QUrl>& urls);
    // "“~/a.jpg” is not there, so it was not taken in." and the like, for
    // the files of the last drop or command line that were not there;
    // empty when there were none, or once dismissed.
    QString notFoundLine() const;
    Q_INVOKABLE void dismissNotFound();

    // --- the project file ---
    // The type of project files, as the desktop knows it.
    static constexpr const char* kProjectMimeType = "application/x-sorvida-project";
    QString projectName() const;
    bool hasProjectFile() const { return project_->projectFile().has_value(); }
    bool unsaved() const { return project_->hasUnsavedChanges(); }
    QString missingLine() const;
    QString projectError() const { return projectError_; }
    // Whether the window shows nothing a project opened in it would replace.
    Q_INVOKABLE bool isBlank() const;
    // Opens the project file; false, with projectError set, when it cannot
    // be opened (the window is unchanged then). Files that are not there are
    // listed in missingLine and the rest opens.
    Q_INVOKABLE bool openProject(const QUrl& file);
    // Saves to `file`, or to the project's own file when `file` is empty.
    Q_INVOKABLE bool saveProject(const QUrl& file = QUrl());
    // Looks in `folder` for the files listed in missingLine.
    Q_INVOKABLE void lookForMissing(const QUrl& folder);
    Q_INVOKABLE void dismissProjectError();
    // Where Save Project As starts and the name it proposes.
    Q_INVOKABLE QUrl projectFolder() const;
    Q_INVOKABLE QString projectFileName() const;
    // The recent projects that are still there, newest first: {name, url}.
    Q_INVOKABLE static QVariantList recentProjects();

    // --- making and the result ---
    Q_INVOKABLE void make();
    // Stops the running make; the overlay goes once it has stopped.
    Q_INVOKABLE void cancelMake();
    // Whether closing the window now would lose photos, words or a make.
    Q_INVOKABLE bool hasWorkToLose() const;
    Q_INVOKABLE void closeResult();
    // Share: copies the video to `target`, replacing a file already there
    // (the dialog has asked), never the video itself. Answers {saved: bool,
    // message: "Saved to ~/Videos/…" or why not}.
    Q_INVOKABLE QVariantMap saveResultCopy(const QUrl& sourceFile, const QUrl& target);
    // Where Save a Copy starts: the user's videos folder.
    Q_INVOKABLE static QUrl videosFolder();
    // Show the file in the file manager (its folder when none selects it),
    // or open it in the desktop's player; nothingAnswered when nothing on
    // the desktop took it.
    Q_INVOKABLE void showInFileManager(const QUrl& file);
    Q_INVOKABLE void openInPlayer(const QUrl& file);
    // A file name for the save dialog, the video's own.
    Q_INVOKABLE static QString fileName(const QUrl& file);
    // The folder a file is in, as the user knows it ("~/Videos").
    Q_INVOKABLE static QString folderOf(const QUrl& file);
    // A path as the user knows it, the home folder written "~".
    static QString placeOf(const QString& path);

  signals:
    // Neither a file manager nor a player answered for `file` (`folder`:
    // it was the file manager that was asked).
    void nothingAnswered(const QUrl& file, bool folder);
    void unshownChanged();
    void photosChanged();
    void loadingChanged();
    void intakeCountChanged();
    void styleChanged();
    void effectChanged();
    void musicModeChanged();
    void trackIDChanged();
    void myMusicChanged();
    void myMusicNameChanged();
    void myMusicBPMChanged();
    void musicStartChanged();
    void noMusicBPMChanged();
    void destinationChanged();
    void titleChanged();
    void endLineChanged();
    void watermarkChanged();
    void paceChanged();
    void progressChanged();
    void resultChanged();
    void errorChanged();
    void playingIDChanged();
    void derivedChanged();
    void projectErrorChanged();

  private:
    // Each local file with the kinds its type says it is.
    static std::vector<Project::HandedFile> handedFiles(const QList<QUrl>& urls);
    int unshownCount_ = 0;
    void init();
    void fieldChanged(Project::Field field);
    void refreshPhotoRows();
    void refreshTrackRows();
    void setPlayingID(const QString& id);
    // The song preview's sound: played from its start through an output of
    // its own (made when a song first plays), or stopped.
    void playSong(std::shared_ptr<const PreviewSound> sound);
    void stopSong();

    ResourceBundle bundle_;
    std::unique_ptr<Project> project_;
    PhotoListModel photoRows_;
    TrackListModel chosenTrackRow_;
    TrackListModel otherTrackRows_;
    QStringList registeredThumbs_;
    QString playingID_;
    QString projectError_;
    std::unique_ptr<SoundOutput> songOutput_;
    std::uint64_t songRequest_ = 0;  // the song wanted: answers for others are dropped
};

}  // namespace sorvida::ui
