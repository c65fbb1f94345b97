// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frame_player.h"

#include <utility>

namespace sorvida::ui {

void FramePlayer::showFrame(QImage frame) {
    frame_ = std::move(frame);
    emit frameChanged();
}

void FramePlayer::clearFrame() {
    // Clearing an already empty player emits nothing.
    if (frame_.isNull()) return;
    frame_ = {};
    emit frameChanged();
}

QImage frameImage(const Bitmap& b) {
    // QImage only borrows b's pixels here; copy() gives the result its own memory, so it outlives
    // b.
    return QImage(b.rgba.data(), b.width, b.height, b.width * 4, QImage::Format_RGBX8888).copy();
}

}  // namespace sorvida::ui
