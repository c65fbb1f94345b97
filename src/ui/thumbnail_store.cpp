// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/thumbnail_store.h"

#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>

namespace sorvida::ui {

// Keeps thumbnails by photo id behind a mutex and hands them out for drawing. Bitmaps are turned
// into images on the way in; on the way out, requestImage() looks the id up in the shared store
// and, when both requested sides are positive, has the image scaled and its corners rounded.
QImage toImage(const Bitmap& bitmap) {
    // The cast comes first so that the product is computed in size_t and not in int; 72 × 96 needs
    // 27648 bytes.
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.rgba.size() < static_cast<std::size_t>(bitmap.width) * bitmap.height * 4) {
        return {};
    }
    QImage wrapped(bitmap.rgba.data(), bitmap.width, bitmap.height, bitmap.width * 4,
                   QImage::Format_RGBA8888);
    return wrapped.copy();  // the bitmap's bytes are not ours to keep
}

ThumbnailStore& ThumbnailStore::shared() {
    static ThumbnailStore store;
    return store;
}

void ThumbnailStore::put(const QString& photoID, const Bitmap& bitmap) {
    // Converted before locking, so that copying pixels does not hold up readers.
    QImage image = toImage(bitmap);
    QMutexLocker lock(&mutex_);
    images_.insert(photoID, std::move(image));
}

void ThumbnailStore::remove(const QString& photoID) {
    QMutexLocker lock(&mutex_);
    images_.remove(photoID);
}

QImage ThumbnailStore::get(const QString& photoID) const {
    QMutexLocker lock(&mutex_);
    // An unknown id gives a null image, which fillRounded() passes through.
    return images_.value(photoID);
}

QImage fillRounded(const QImage& image, QSize size, double radiusFraction) {
    if (image.isNull() || size.isEmpty()) {
        return image;
    }
    // The scaled image covers both sides: 100 × 100 into 72 × 96 becomes 96 × 96, drawn at x =
    // -12.
    const QImage scaled =
        image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Following the width keeps the corners in proportion: with 10/72, a width of 144 gives 20.
    const double radius = radiusFraction * size.width();
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
    painter.setClipPath(clip);
    // Centred: the overflow of the longer side is cut equally on both ends.
    painter.drawImage(
        QPointF((size.width() - scaled.width()) / 2.0, (size.height() - scaled.height()) / 2.0),
        scaled);
    return out;
}

QImage ThumbnailProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    QImage image = ThumbnailStore::shared().get(id);
    if (requestedSize.width() > 0 && requestedSize.height() > 0) {
        // The strip's cells: 72 × 96 with a corner radius of 10.
        image = fillRounded(image, requestedSize, 10.0 / 72.0);
    }
    if (size != nullptr) {
        *size = image.size();
    }
    return image;
}

}  // namespace sorvida::ui
