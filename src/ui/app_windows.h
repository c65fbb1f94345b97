// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's windows: each one a fresh main screen with its own
// Project, created from the same QML component. A window's "New window"
// command comes back here; closing a window destroys it and its project.

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QUrl>

class QQmlEngine;

namespace sorvida::ui {

class AppWindows final : public QObject {
    Q_OBJECT
  public:
    // Prepares `engine` (import path, thumbnail images) for the app's QML.
    static void prepareEngine(QQmlEngine& engine);

    explicit AppWindows(QQmlEngine& engine, QObject* parent = nullptr);

    // Opens another window; null when the QML could not be loaded (the
    // errors are printed by Qt).
    Q_INVOKABLE QQuickWindow* newWindow();

    QList<QQuickWindow*> windows() const;

    // Closes the windows one by one, each asking first when it has work to
    // lose; a window the user keeps ends the quit there.
    Q_INVOKABLE void quit();
    // The user kept a window: a quit under way ends.
    Q_INVOKABLE void stopQuitting();

    // Opens a project file in `from` when that window shows nothing, else in
    // a new window; a failure is shown in the window it was opened in.
    void openProject(const QUrl& file, QQuickWindow* from);

  private slots:
    // A window's File > Open Project or Open Recent.
    void openProjectFromWindow(const QUrl& file);

  private:
    QQmlEngine& engine_;
    QQmlComponent component_;
    QList<QPointer<QQuickWindow>> windows_;
    bool quitting_ = false;
};

}  // namespace sorvida::ui
