// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a PreviewFrameView shows: a player's current picture. The live
// preview and the result's player both are one.

#include <QImage>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "base/bitmap.h"

namespace sorvida::ui {

class FramePlayer : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

  public:
    using QObject::QObject;

    // The picture shown now, opaque; null when there is none. Valid until
    // the next frameChanged().
    const QImage& frame() const { return frame_; }

  signals:
    void frameChanged();

  protected:
    void showFrame(QImage frame);
    void clearFrame();

  private:
    QImage frame_;
};

// An opaque picture as the window draws it: Qt takes these bytes to the
// screen as they are (a copy, independent of `b`).
QImage frameImage(const Bitmap& b);

}  // namespace sorvida::ui
