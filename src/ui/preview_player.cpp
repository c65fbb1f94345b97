// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/preview_player.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <algorithm>
#include <cmath>

#include "base/dispatch.h"
#include "ui/error_words.h"
#include "ui/project_adapter.h"
#include "ui/qt_main_queue.h"
#include "ui/thumbnail_store.h"

namespace sorvida::ui {

namespace {

// A gap between ticks longer than a frame at 60 Hz is a stall of the GUI thread.
constexpr double kStallMs = 16;

}  // namespace

PreviewPlayer::PreviewPlayer(QObject* parent) : FramePlayer(parent) {
    ticker_.setTimerType(Qt::PreciseTimer);
    ticker_.setInterval(PlayClock::kTickMs);
    connect(&ticker_, &QTimer::timeout, this, &PreviewPlayer::tick);
}

PreviewPlayer::~PreviewPlayer() = default;

void PreviewPlayer::setProject(ProjectAdapter* project) {
    if (project_ == project) return;
    if (project_) disconnect(project_, nullptr, this, nullptr);
    project_ = project;
    if (project_) {
        // Every change of the project, of whatever field, ends in this signal.
        connect(project_, &ProjectAdapter::derivedChanged, this, &PreviewPlayer::scheduleRefresh);
        // One sound at a time: a song tried in the list pauses the preview.
        connect(project_, &ProjectAdapter::playingIDChanged, this, [this] {
            if (project_ && !project_->playingID().isEmpty()) setPlaying(false);
        });
    }
    emit projectChanged();
    scheduleRefresh();
}

void PreviewPlayer::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    if (!active_) setPlaying(false);
    emit activeChanged();
    scheduleRefresh();
}

void PreviewPlayer::setPlaying(bool playing) {
    playing = playing && hasVideo() && active_;
    if (playing_ == playing) return;
    if (playing) {
        if (project_ && !project_->playingID().isEmpty()) project_->stopPreview();
        // At the end, or at rest, play means from the start.
        if (resting_ || position_ >= duration() - 1.0 / std::max(1, preview_.fps())) {
            setPosition(0);
        }
        setResting(false);
        playing_ = true;
        preview_.seek(position_);
        preview_.setPlaying(true);
        startClock(position_);
        sinceTick_.start();  // stalls are counted from here
    } else {
        playing_ = false;
        preview_.setPlaying(false);
        stopClock();
        preview_.seek(clock());
        awaitingFrame_ = true;
    }
    updateTicking();
    emit playingChanged();
}

void PreviewPlayer::setResting(bool resting) {
    if (resting_ == resting) return;
    resting_ = resting;
    emit restingChanged();
}

double PreviewPlayer::beat() const { return strip_.beat; }

bool PreviewPlayer::audioClock() const { return playing_ && clock_.followsSound(); }

const std::vector<float>& PreviewPlayer::peaks() const {
    static const std::vector<float> none;
    return sound_ ? sound_->peaks : none;
}

void PreviewPlayer::seek(double seconds) {
    if (!hasVideo()) return;
    const double t = std::clamp(seconds, 0.0, duration());
    // A moment asked for is shown as it is, even the black of the fade.
    setResting(false);
    setPosition(t);
    preview_.seek(t);
    if (playing_) {
        startClock(t);
    } else {
        awaitingFrame_ = true;
    }
    updateTicking();
}

void PreviewPlayer::stepBeats(int count) {
    if (!hasVideo() || !(strip_.beat > 0)) return;
    const double b = strip_.beat;
    // The beat at or before the position (a hair of slack for one sitting on it).
    const double here = std::floor(position_ / b + 1e-6);
    seek((here + count) * b);
}

void PreviewPlayer::resetCounters() {
    preview_.resetCounters();
    longestStallMs_ = 0;
    emit countersChanged();
}

QImage PreviewPlayer::renderedFrame(double seconds) const {
    const auto& job = preview_.job();
    if (!job) return {};
    return frameImage(Preview::composeFrame(*job, seconds));
}

bool PreviewPlayer::showsRendered(double seconds) const {
    if (!hasVideo() || frame().isNull()) return false;
    if (preview_.frameIndexAt(frameTime_) != preview_.frameIndexAt(seconds)) return false;
    return frame() == renderedFrame(frameTime_);
}

void PreviewPlayer::scheduleRefresh() {
    // Many fields change in one step (a style brings its song); one refresh
    // after them all, within the same turn of the event loop.
    if (refreshQueued_) return;
    refreshQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        refreshQueued_ = false;
        refresh();
    });
}

void PreviewPlayer::refresh() {
    std::optional<RenderJob> job;
    if (project_ && active_) job = project_->project().renderJob();
    if (job == preview_.job()) return;

    const double at = playing_ ? clock() : position_;
    // A video that comes where there was none has not been played yet.
    if (!preview_.job()) setResting(true);
    const double kept = preview_.setJob(job, at);
    if (job) {
        strip_ = beatStrip(job->timeline, job->beat);
        photoIds_.clear();
        for (const Photo& p : project_->project().photos())
            photoIds_ << QString::fromStdString(p.id);
    } else {
        strip_ = {};
        photoIds_.clear();
        frameTime_ = -1;
        clearFrame();
    }
    setPosition(job ? kept : 0);
    emit videoChanged();
    updateTimeText();

    // The sound, decoded again only when what it is cut from changed.
    const std::optional<PreviewSound::Key> want =
        job ? std::optional(PreviewSound::keyOf(*job)) : std::nullopt;
    if (want != wantedSound_) {
        wantedSound_ = want;
        stopClock();
        sound_.reset();
        soundProblem_.clear();
        emit soundChanged();
        if (want && want->file) {
            QPointer<PreviewPlayer> self(this);
            const RenderJob copy = *job;
            const bool started = runInBackground([self, copy](std::stop_token) {
                Result<PreviewSound> decoded = PreviewSound::decode(copy);
                std::shared_ptr<const PreviewSound> sound;
                QString problem;
                if (decoded) {
                    sound = std::make_shared<const PreviewSound>(std::move(*decoded));
                } else {
                    problem = errorWords(decoded.error());
                }
                QtMainQueue::gui().post([self, sound, problem, key = PreviewSound::keyOf(copy)] {
                    // A late answer for a sound no longer wanted is dropped.
                    if (self && self->wantedSound_ == key) self->takeSound(sound, problem);
                });
            });
            if (!started) soundProblem_ = errorWords(outOfMemory());
        }
    }
    if (!job) {
        setPlaying(false);
        return;
    }
    if (!playing_) {
        // At rest the moment shown follows the edit (a title moves it on).
        if (resting_) preview_.seek(clock());
        awaitingFrame_ = true;
    } else if (kept != at) {
        startClock(kept);  // the video changed length: the same photo, elsewhere
    }
    updateTicking();
}

void PreviewPlayer::takeSound(std::shared_ptr<const PreviewSound> sound, const QString& problem) {
    sound_ = std::move(sound);
    soundProblem_ = problem;
    if (playing_) startClock(clock());
    emit soundChanged();
}

double PreviewPlayer::clock() {
    if (playing_) return clock_.now();
    return resting_ && hasVideo() ? preview_.restingTime() : position_;
}

void PreviewPlayer::startClock(double at) { clock_.start(at, sound_); }

void PreviewPlayer::stopClock() { clock_.stop(); }

void PreviewPlayer::setPosition(double t) {
    if (t == position_) return;
    position_ = t;
    emit positionChanged();
    updateTimeText();
}

void PreviewPlayer::updateTimeText() {
    // Whole seconds, as m:ss, rounded as the status line rounds the length.
    // Made here and changed once a second, so that playing makes no garbage
    // for the window's script engine to collect.
    auto text = [](double seconds) {
        const auto s = static_cast<int>(wholeSeconds(seconds));
        return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    };
    QString now = text(position_) + QStringLiteral(" / ") + text(duration());
    if (now == timeText_) return;
    timeText_ = std::move(now);
    emit timeTextChanged();
}

void PreviewPlayer::updateTicking() {
    const bool want = active_ && hasVideo() && (playing_ || awaitingFrame_);
    if (want && !ticker_.isActive()) {
        sinceTick_.start();
        ticker_.start();
    } else if (!want) {
        ticker_.stop();
    }
}

void PreviewPlayer::tick() {
    if (playing_) {
        const double gap = static_cast<double>(sinceTick_.nsecsElapsed()) / 1e6;
        if (gap > kStallMs && gap > longestStallMs_) longestStallMs_ = gap;
    }
    sinceTick_.start();

    const std::optional<std::string> failure = preview_.failure();
    if (const QString problem = failure ? QString::fromStdString(*failure) : QString();
        problem != videoProblem_) {
        videoProblem_ = problem;
        emit videoProblemChanged();
    }
    const double now = std::min(clock(), duration());
    if (const Preview::Frame* f = preview_.frameFor(now)) {
        frameTime_ = f->time;
        awaitingFrame_ = false;
        showFrame(frameImage(f->picture));
        emit countersChanged();
        // The position moves with the pictures, not with every tick.
        if (playing_) setPosition(now);
    }
    if (playing_ && now >= duration()) {
        // Played to the end: at rest, on the first photo, the play head at the end.
        setPosition(duration());
        setResting(true);
        setPlaying(false);
    }
    updateTicking();
}

PreviewFrameView::PreviewFrameView(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
}

void PreviewFrameView::setPlayer(FramePlayer* player) {
    if (player_ == player) return;
    if (player_) disconnect(player_, nullptr, this, nullptr);
    player_ = player;
    if (player_) {
        connect(player_, &FramePlayer::frameChanged, this, [this] {
            dirty_ = true;
            update();
        });
    }
    dirty_ = true;
    update();
    emit playerChanged();
}

QSGNode* PreviewFrameView::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    // The GUI thread waits while this runs, so the player's frame is safe to read.
    const QImage* image = player_ ? &player_->frame() : nullptr;
    if (!image || image->isNull() || width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
    auto* node = static_cast<QSGImageNode*>(old);
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        dirty_ = true;
    }
    if (dirty_) {
        node->setTexture(window()->createTextureFromImage(*image));
        dirty_ = false;
    }
    const double scale = std::min(width() / image->width(), height() / image->height());
    const QSizeF shown(image->width() * scale, image->height() * scale);
    node->setRect(
        QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown));
    return node;
}

BeatStripView::BeatStripView(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setAntialiasing(true);
    connect(this, &BeatStripView::colorsChanged, this, [this] {
        dirty_ = true;
        update();
    });
}

void BeatStripView::setPlayer(PreviewPlayer* player) {
    if (player_ == player) return;
    if (player_) disconnect(player_, nullptr, this, nullptr);
    player_ = player;
    if (player_) {
        auto repaint = [this] {
            dirty_ = true;
            update();
        };
        connect(player_, &PreviewPlayer::videoChanged, this, repaint);
        connect(player_, &PreviewPlayer::soundChanged, this, repaint);
    }
    update();
    emit playerChanged();
}

void BeatStripView::paint(QPainter* painter) {
    // Drawn again only when the video, its sound, the size or the colours
    // change; the play head moves over it without a repaint.
    const QSize size(static_cast<int>(std::ceil(width())), static_cast<int>(std::ceil(height())));
    if (cache_.size() != size || dirty_) {
        cache_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        cache_.fill(Qt::transparent);
        QPainter p(&cache_);
        drawStrip(&p);
        dirty_ = false;
    }
    painter->drawImage(QPointF(0, 0), cache_);
}

void BeatStripView::drawStrip(QPainter* p) {
    const QRectF area = boundingRect();
    p->setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(area, 8, 8);
    p->fillPath(frame, backdrop_);
    if (!player_ || !player_->hasVideo() || !(player_->duration() > 0)) return;

    const BeatStrip& strip = player_->strip();
    const double w = area.width(), h = area.height();
    auto xAt = [&](double t) { return t / strip.duration * w; };
    p->save();
    p->setClipPath(frame);

    // The photos, each filling its span with its thumbnail, centred.
    const double photoTop = h * 0.18, photoHeight = h * 0.64;
    const QStringList& ids = player_->photoIds();
    for (const BeatStrip::Span& span : strip.photos) {
        const QRectF box(xAt(span.start), photoTop, xAt(span.end) - xAt(span.start), photoHeight);
        const QImage thumb =
            span.index < ids.size() ? ThumbnailStore::shared().get(ids[span.index]) : QImage();
        if (!thumb.isNull() && box.width() > 1) {
            const double scale =
                std::max(box.width() / thumb.width(), box.height() / thumb.height());
            const QSizeF shown(box.width() / scale, box.height() / scale);
            const QRectF source((thumb.width() - shown.width()) / 2,
                                (thumb.height() - shown.height()) / 2, shown.width(),
                                shown.height());
            p->drawImage(box, thumb, source);
        } else {
            p->fillRect(box, ink_.lighter(170));
        }
        p->setPen(QPen(backdrop_, 1));
        p->drawLine(QPointF(box.left(), photoTop), QPointF(box.left(), photoTop + photoHeight));
    }

    // The song's loudness, over the photos: light with a dark edge, so it
    // reads over bright photos as well as dark ones.
    const std::vector<float>& peaks = player_->peaks();
    if (!peaks.empty()) {
        QColor wave(255, 255, 255, 190);
        const double step = w / static_cast<double>(peaks.size());
        const double mid = photoTop + photoHeight / 2;
        QPainterPath path;
        for (std::size_t i = 0; i < peaks.size(); ++i) {
            const double half = peaks[i] * photoHeight / 2;
            if (half < 0.5) continue;
            path.addRect(
                QRectF(static_cast<double>(i) * step, mid - half, std::max(1.0, step), 2 * half));
        }
        p->strokePath(path.simplified(), QPen(QColor(0, 0, 0, 150), 1.5));
        p->fillPath(path, wave);
    }

    // The photos' numbers on badges like the thumbnails' own, every photo
    // when there is room, else every second, fifth, tenth... so they stay
    // readable however many photos there are.
    QFont font = p->font();
    font.setPixelSize(10);
    font.setBold(true);
    p->setFont(font);
    const QFontMetricsF metrics(font);
    const int every = numberEvery(static_cast<int>(strip.photos.size()), w);
    double nextFree = 0;  // where the next badge may start
    for (const BeatStrip::Span& span : strip.photos) {
        if (span.index % every != 0) continue;
        const QString number = QString::number(span.index + 1);
        const double x = xAt(span.start) + 2;
        if (x < nextFree) continue;
        const QRectF badge(x, photoTop + 2, std::max(metrics.horizontalAdvance(number) + 6, 14.0),
                           metrics.height() + 2);
        nextFree = badge.right() + 4;
        QPainterPath pill;
        pill.addRoundedRect(badge, badge.height() / 2, badge.height() / 2);
        p->fillPath(pill, QColor(0, 0, 0, 150));
        p->setPen(Qt::white);
        p->drawText(badge, Qt::AlignCenter, number);
    }

    // Each hand-over, a band centred on its cut with a line on the cut.
    QColor band = accent_;
    band.setAlphaF(0.35f);
    for (const BeatStrip::Mark& m : strip.transitions) {
        const double x0 = xAt(m.at - m.length / 2), x1 = xAt(m.at + m.length / 2);
        if (x1 - x0 >= 1) p->fillRect(QRectF(x0, photoTop, x1 - x0, photoHeight), band);
        p->setPen(QPen(accent_, 2));
        p->drawLine(QPointF(xAt(m.at), photoTop - 3),
                    QPointF(xAt(m.at), photoTop + photoHeight + 3));
    }

    // A tick on every beat, above and below the photos.
    p->setPen(QPen(ink_, 1));
    for (double b : strip.beats) {
        const double x = std::round(xAt(b)) + 0.5;
        p->drawLine(QPointF(x, 2), QPointF(x, photoTop - 3));
        p->drawLine(QPointF(x, photoTop + photoHeight + 3), QPointF(x, h - 2));
    }

    p->restore();
}

int BeatStripView::numberEvery(int count, double width, double gap) {
    if (count <= 0 || !(width > 0)) return 1;
    const double each = width / count;
    for (int power = 1;; power *= 10) {
        for (int step : {1, 2, 5}) {
            if (each * step * power >= gap || step * power >= count) return step * power;
        }
    }
}

void BeatStripView::seekTo(double x) {
    if (!player_ || !player_->hasVideo() || width() <= 0) return;
    player_->seek(std::clamp(x / width(), 0.0, 1.0) * player_->duration());
}

void BeatStripView::mousePressEvent(QMouseEvent* event) {
    forceActiveFocus(Qt::MouseFocusReason);
    seekTo(event->position().x());
    event->accept();
}

void BeatStripView::mouseMoveEvent(QMouseEvent* event) {
    seekTo(event->position().x());
    event->accept();
}

void BeatStripView::focusInEvent(QFocusEvent* event) {
    QQuickPaintedItem::focusInEvent(event);
    const Qt::FocusReason r = event->reason();
    setVisualFocus(r == Qt::TabFocusReason || r == Qt::BacktabFocusReason ||
                   r == Qt::ShortcutFocusReason);
}

void BeatStripView::focusOutEvent(QFocusEvent* event) {
    QQuickPaintedItem::focusOutEvent(event);
    setVisualFocus(false);
}

void BeatStripView::setVisualFocus(bool on) {
    if (on != visualFocus_) {
        visualFocus_ = on;
        emit visualFocusChanged();
    }
}

}  // namespace sorvida::ui
