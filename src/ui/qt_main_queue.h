// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The core's main-thread queue on top of the Qt event loop: a task posted from
// any thread runs later on the thread that owns this object, in post order.

#include <QObject>

#include "base/dispatch.h"

namespace sorvida::ui {

class QtMainQueue final : public QObject, public MainQueue {
    Q_OBJECT
  public:
    using QObject::QObject;

    // The queue of the application's GUI thread. It lives as long as the
    // process, so background work that finishes after its window closed can
    // still post; the project then drops the task.
    static QtMainQueue& gui();

    // Safe from any thread. Tasks posted after this object is destroyed are
    // dropped by Qt together with their queued call.
    void post(std::function<void()> task) override;
};

}  // namespace sorvida::ui
