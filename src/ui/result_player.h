// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The finished video as the result sheet plays it, with the program's own
// decoding: its pictures decoded on a thread of the player's own, a few
// frames ahead of the clock, and its sound decoded whole and played through
// a SoundOutput, the clock steered to what the output has played as the live
// preview's is (PlayClock). PreviewFrameView draws its frames.
//
// Playing waits until the frame at the position is there and the sound is
// decoded (or known to be missing), so a video opened or sought to starts
// with its picture and its sound together.
//
// Threading: lives on the GUI thread. The decode thread owns the file's
// VideoDecoder and hands frames to the GUI thread through a queue of at most
// kAhead under one lock; a seek or a new source empties it, and the thread is
// joined when the player goes. The sound is decoded on the program's worker
// group and comes back through QtMainQueue; an answer for a source no longer
// set is dropped. A timer on the GUI thread picks the frame due at the clock:
// a frame whose time has passed is dropped, never shown late.

#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <memory>

#include "model/preview.h"
#include "ui/frame_player.h"
#include "ui/play_clock.h"

namespace sorvida::ui {

class ResultPlayer : public FramePlayer {
    Q_OBJECT
    QML_ELEMENT

    // The local video file to play; an empty or remote URL plays nothing.
    // Setting it pauses, goes to the start and lets go of the previous file.
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY playingChanged)
    // The moment shown at rest (before playing, once played to the end, and
    // not sought since): the first photo whole, as the project says of the
    // video it made. Negative: none, the picture at the position shows.
    // Set it before the source.
    Q_PROPERTY(double restingTime READ restingTime WRITE setRestingTime NOTIFY restingChanged)
    Q_PROPERTY(bool resting READ resting NOTIFY restingChanged)
    // The play position and the video's length, in seconds; the length is 0
    // until the file has been read, and when it cannot be.
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)

  public:
    // Frames are decoded at most this large either way: the sheet shows the
    // video at most 520 high and narrower than that, so more would only cost
    // memory.
    static constexpr int kMaxSide = 540;
    // Frames decoded ahead of the clock, at most.
    static constexpr int kAhead = 4;

    explicit ResultPlayer(QObject* parent = nullptr);
    // Stops the sound and joins the decode thread.
    ~ResultPlayer() override;

    QUrl source() const { return source_; }
    void setSource(const QUrl& source);
    bool playing() const { return playing_; }
    // Playing at the end, or at rest, means from the start.
    void setPlaying(bool playing);
    double restingTime() const { return restingTime_; }
    void setRestingTime(double t);
    bool resting() const { return resting_; }
    double position() const { return position_; }
    double duration() const { return duration_; }

    Q_INVOKABLE void play() { setPlaying(true); }
    Q_INVOKABLE void pause() { setPlaying(false); }
    Q_INVOKABLE void togglePlaying() { setPlaying(!playing_); }
    // Goes to `seconds` (within the video), playing on from there if it was.
    Q_INVOKABLE void seek(double seconds);

  signals:
    void sourceChanged();
    void playingChanged();
    void restingChanged();
    void positionChanged();
    void durationChanged();

  private:
    class Frames;

    void tick();
    void takeSound(std::uint64_t request, std::shared_ptr<const PreviewSound> sound);
    // The clock runs only while playing, once the frame at the position and
    // the sound are there.
    void startClock();
    void stopClock();
    void setPosition(double t);
    // Comes to rest: the picture at the resting time, when there is one.
    void rest();
    void setResting(bool resting);
    // Whether the picture at rest is another moment than the position's.
    bool restsElsewhere() const { return resting_ && restingTime_ >= 0; }
    // Where playing ends: the duration, or never while it is not known.
    double end() const;
    void updateTicking();

    QUrl source_;
    bool playing_ = false;
    bool resting_ = false;
    double restingTime_ = -1;
    bool clockRunning_ = false;
    double position_ = 0;
    double duration_ = 0;
    double frameSeconds_ = 0;  // one frame's length, 0 when the file does not say
    bool fileRead_ = true;     // what the decode thread learnt of the file is taken
    bool awaitingFrame_ = false;
    double shownTime_ = -1;  // the time of the frame shown, −1 for none

    std::shared_ptr<const PreviewSound> sound_;
    std::uint64_t soundRequest_ = 0;  // the sound wanted: answers for others are dropped
    bool soundPending_ = false;

    std::unique_ptr<Frames> frames_;
    PlayClock clock_;
    QTimer ticker_;
};

}  // namespace sorvida::ui
