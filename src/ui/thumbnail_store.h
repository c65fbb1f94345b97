// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Photo thumbnails for QML, served as "image://thumb/<photo id>".
//
// Photo ids are fresh UUIDs, so one store serves every window. The image
// provider may be asked from Qt's loader threads; the store is locked.

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>

#include "base/bitmap.h"

namespace sorvida::ui {

class ThumbnailStore {
  public:
    static ThumbnailStore& shared();

    void put(const QString& photoID, const Bitmap& bitmap);
    void remove(const QString& photoID);
    QImage get(const QString& photoID) const;

  private:
    mutable QMutex mutex_;
    QHash<QString, QImage> images_;
};

class ThumbnailProvider final : public QQuickImageProvider {
  public:
    ThumbnailProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

// `image` scaled to fill `size` (the overflow cut, centred) and clipped to a
// rounded rectangle whose corner radius is `radiusFraction` of the width.
QImage fillRounded(const QImage& image, QSize size, double radiusFraction);

// Converts a straight-alpha RGBA bitmap into an image Qt can draw.
QImage toImage(const Bitmap& bitmap);

}  // namespace sorvida::ui
