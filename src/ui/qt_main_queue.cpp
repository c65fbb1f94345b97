#include "ui/qt_main_queue.h"

namespace sorvida::ui {

void QtMainQueue::post(std::function<void()> task) {
    // Queued calls to one receiver are delivered in the order they were made,
    // which keeps progress reports ahead of the result that follows them.
    QMetaObject::invokeMethod(this, [task = std::move(task)] { task(); }, Qt::QueuedConnection);
}

}  // namespace sorvida::ui
