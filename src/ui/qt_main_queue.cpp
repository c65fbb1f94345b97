// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_main_queue.h"

#include <QCoreApplication>

namespace sorvida::ui {

void QtMainQueue::post(std::function<void()> task) {
    // Queued calls to one receiver are delivered in the order they were made,
    // which keeps progress reports ahead of the result that follows them.
    QMetaObject::invokeMethod(
        this, [task = std::move(task)] { task(); }, Qt::QueuedConnection);
}

QtMainQueue& QtMainQueue::gui() {
    // Deliberately never destroyed: a worker may post to it at any time.
    static QtMainQueue* queue = [] {
        auto* q = new QtMainQueue;
        if (QCoreApplication::instance() != nullptr) {
            q->moveToThread(QCoreApplication::instance()->thread());
        }
        return q;
    }();
    return *queue;
}

}  // namespace sorvida::ui
