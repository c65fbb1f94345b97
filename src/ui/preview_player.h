// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The live preview as QML sees it: the window's project played before it is
// made. PreviewPlayer follows every change of the project, owns the core's
// Preview, the clock and the sound; PreviewFrameView draws its frames (or any
// other FramePlayer's) and BeatStripView the strip under them (beats, photos, transitions, the
// song's waveform and the play head), which also seeks.
//
// The clock is the sound's: while the song plays, the position is what the
// audio output has played; without sound (no music, the song ended, no
// output device) a monotonic timer goes on from there. A timer on the GUI
// thread asks the core for the frame due at that clock, so the GUI thread
// only ever copies a finished frame.

#include <QElapsedTimer>
#include <QIODevice>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include "model/preview.h"
#include "timeline/beat_strip.h"
#include "ui/frame_player.h"
#include "ui/play_clock.h"
#include "ui/project_adapter.h"

namespace sorvida::ui {

class PreviewPlayer : public FramePlayer {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(
        sorvida::ui::ProjectAdapter* project READ project WRITE setProject NOTIFY projectChanged)
    // Whether anything shows it: an inactive player composes nothing.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY playingChanged)
    // At rest (not played yet, or played to the end, and not sought since)
    // the picture is the first photo whole, at restingTime, not the black
    // the video starts and ends in; the position stays where it is.
    Q_PROPERTY(bool resting READ resting NOTIFY restingChanged)
    // The play position and the video's length, in seconds.
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(double duration READ duration NOTIFY videoChanged)
    // "m:ss / m:ss": the position and the length in whole seconds.
    Q_PROPERTY(QString timeText READ timeText NOTIFY timeTextChanged)
    Q_PROPERTY(bool hasVideo READ hasVideo NOTIFY videoChanged)
    Q_PROPERTY(double beat READ beat NOTIFY videoChanged)
    // Why the sound cannot be played, when it cannot (the video plays silent).
    Q_PROPERTY(QString soundProblem READ soundProblem NOTIFY soundChanged)
    // What stopped the pictures, when composing failed (the last frame stays
    // until the next change); empty otherwise.
    Q_PROPERTY(QString videoProblem READ videoProblem NOTIFY videoProblemChanged)
    // For tests and the bench: frames shown and dropped while playing, the
    // longest gap between two of the player's ticks while playing (a stalled
    // event loop shows here), and whether the clock is the sound's now (it
    // changes as the output starts and ends on its own thread: read it when
    // needed, no signal tells).
    Q_PROPERTY(int shownFrames READ shownFrames NOTIFY countersChanged)
    Q_PROPERTY(int droppedFrames READ droppedFrames NOTIFY countersChanged)
    Q_PROPERTY(double longestStallMs READ longestStallMs NOTIFY countersChanged)
    Q_PROPERTY(bool audioClock READ audioClock)

  public:
    explicit PreviewPlayer(QObject* parent = nullptr);
    ~PreviewPlayer() override;

    ProjectAdapter* project() const { return project_; }
    void setProject(ProjectAdapter* project);
    bool active() const { return active_; }
    void setActive(bool active);
    bool playing() const { return playing_; }
    // Playing from rest starts at the beginning.
    void setPlaying(bool playing);
    bool resting() const { return resting_; }
    // The moment shown at rest; 0 without a video.
    Q_INVOKABLE double restingTime() const { return preview_.restingTime(); }
    double position() const { return position_; }
    double duration() const { return preview_.duration(); }
    QString timeText() const { return timeText_; }
    bool hasVideo() const { return preview_.job().has_value(); }
    double beat() const;
    QString soundProblem() const { return soundProblem_; }
    QString videoProblem() const { return videoProblem_; }
    int shownFrames() const { return static_cast<int>(preview_.counters().shown); }
    int droppedFrames() const { return static_cast<int>(preview_.counters().dropped); }
    double longestStallMs() const { return longestStallMs_; }
    bool audioClock() const;

    Q_INVOKABLE void togglePlaying() { setPlaying(!playing_); }
    // Goes to `seconds` (within the video), playing on if it was.
    Q_INVOKABLE void seek(double seconds);
    // Goes `count` beats on (back, when negative) from the beat at or before
    // the position.
    Q_INVOKABLE void stepBeats(int count);
    Q_INVOKABLE void resetCounters();
    // The time of the frame last shown (−1: none).
    Q_INVOKABLE double shownFrameTime() const { return frameTime_; }
    // The renderer's frame at `seconds` at the preview's size, composed on
    // the calling thread; nothing without a video.
    Q_INVOKABLE QImage renderedFrame(double seconds) const;
    // Whether the frame last shown is the one for `seconds`, and it equals
    // renderedFrame(seconds).
    Q_INVOKABLE bool showsRendered(double seconds) const;

    const BeatStrip& strip() const { return strip_; }
    const std::vector<float>& peaks() const;
    // The thumbnail ids of the photos in video order.
    const QStringList& photoIds() const { return photoIds_; }

  signals:
    void videoProblemChanged();
    void projectChanged();
    void activeChanged();
    void playingChanged();
    void restingChanged();
    void positionChanged();
    void timeTextChanged();
    void videoChanged();
    void soundChanged();
    void countersChanged();

  private:
    void scheduleRefresh();
    void refresh();
    void tick();
    // The play clock while playing, else the moment shown: the position, or
    // at rest the resting time.
    double clock();
    void setResting(bool resting);
    // Starts the sound (when there is one) and the timer at `at`.
    void startClock(double at);
    void stopClock();
    void takeSound(std::shared_ptr<const PreviewSound> sound, const QString& problem);
    void setPosition(double t);
    void updateTimeText();
    void updateTicking();

    QPointer<ProjectAdapter> project_;
    Preview preview_;
    bool active_ = false;
    bool playing_ = false;
    bool resting_ = true;
    double position_ = 0;
    QString timeText_ = QStringLiteral("0:00 / 0:00");
    bool awaitingFrame_ = false;
    double frameTime_ = -1;
    BeatStrip strip_;
    QStringList photoIds_;

    std::shared_ptr<const PreviewSound> sound_;
    std::optional<PreviewSound::Key> wantedSound_;
    QString soundProblem_;
    QString videoProblem_;
    PlayClock clock_;

    QTimer ticker_;
    QElapsedTimer sinceTick_;
    double longestStallMs_ = 0;
    bool refreshQueued_ = false;
};

// The frame a player shows, scaled to fit the item and centred in it,
// keeping its shape.
class PreviewFrameView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sorvida::ui::FramePlayer* player READ player WRITE setPlayer NOTIFY playerChanged)

  public:
    explicit PreviewFrameView(QQuickItem* parent = nullptr);
    FramePlayer* player() const { return player_; }
    void setPlayer(FramePlayer* player);

  signals:
    void playerChanged();

  protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

  private:
    QPointer<FramePlayer> player_;
    bool dirty_ = true;
};

// The beat strip: each photo's span as its thumbnail, the song's waveform
// over them, a mark centred on each cut and a tick per beat (the play head
// is the QML side's, so that moving it repaints nothing). Pressing or
// dragging on it seeks.
class BeatStripView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sorvida::ui::PreviewPlayer* player READ player WRITE setPlayer NOTIFY playerChanged)
    Q_PROPERTY(QColor ink MEMBER ink_ NOTIFY colorsChanged)
    Q_PROPERTY(QColor accent MEMBER accent_ NOTIFY colorsChanged)
    Q_PROPERTY(QColor backdrop MEMBER backdrop_ NOTIFY colorsChanged)
    // Holds the focus, reached with the keyboard: the focus ring shows for
    // it and not after a click, as a button's does.
    Q_PROPERTY(bool visualFocus READ visualFocus NOTIFY visualFocusChanged)

  public:
    explicit BeatStripView(QQuickItem* parent = nullptr);
    bool visualFocus() const { return visualFocus_; }
    PreviewPlayer* player() const { return player_; }
    void setPlayer(PreviewPlayer* player);
    void paint(QPainter* painter) override;

    // Every how many photos the strip numbers one, so that `count` photos
    // across `width` pixels keep their numbers at least `gap` pixels apart:
    // 1, 2 or 5 times a power of ten. 1 when every photo has the room.
    static int numberEvery(int count, double width, double gap = kNumberGap);
    static constexpr double kNumberGap = 30;

  signals:
    void playerChanged();
    void colorsChanged();
    void visualFocusChanged();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void drawStrip(QPainter* p);
    void seekTo(double x);

    QImage cache_;
    bool dirty_ = true;

    QPointer<PreviewPlayer> player_;
    QColor ink_{Qt::black};
    QColor accent_{Qt::blue};
    QColor backdrop_{Qt::white};
    bool visualFocus_ = false;
    void setVisualFocus(bool on);
};

}  // namespace sorvida::ui
