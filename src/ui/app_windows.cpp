// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app_windows.h"

#include <QCoreApplication>
#include <QQmlEngine>

#include "ui/accessible_items.h"
#include "ui/project_adapter.h"
#include "ui/thumbnail_store.h"

namespace sorvida::ui {

void AppWindows::prepareEngine(QQmlEngine& engine) {
    // The module's QML is compiled into the program under qrc:/Sorvida.
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.addImageProvider(QStringLiteral("thumb"), new ThumbnailProvider);
}

AppWindows::AppWindows(QQmlEngine& engine, QObject* parent)
    : QObject(parent),
      engine_(engine),
      component_(&engine, QUrl(QStringLiteral("qrc:/Sorvida/Main.qml"))) {
    // Loading the window's QML imported QtQuick, whose reading of items the
    // app's now extends.
    installAccessibleItems();
}

QQuickWindow* AppWindows::newWindow() {
    QObject* object = component_.create();
    auto* window = qobject_cast<QQuickWindow*>(object);
    if (window == nullptr) {
        if (!component_.errors().isEmpty()) {
            qWarning().noquote() << component_.errorString();
        }
        delete object;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    connect(window, SIGNAL(newWindowRequested()), this, SLOT(newWindow()));
    connect(window, SIGNAL(quitRequested()), this, SLOT(quit()));
    connect(window, SIGNAL(closeDeclined()), this, SLOT(stopQuitting()));
    connect(window, SIGNAL(openProjectRequested(QUrl)), this, SLOT(openProjectFromWindow(QUrl)));
    // A window that closed (its question answered, if it asked) goes with
    // its project; a quit goes on with the next window.
    connect(window, &QWindow::visibleChanged, this, [this, window](bool visible) {
        if (!visible) {
            window->deleteLater();
            if (quitting_) {
                QMetaObject::invokeMethod(this, &AppWindows::quit, Qt::QueuedConnection);
            }
        }
    });
    windows_.append(window);
    window->show();
    return window;
}

void AppWindows::quit() {
    quitting_ = true;
    for (QQuickWindow* w : windows()) {
        if (w->isVisible()) {
            // A window that asks stays open for now, in front, so its
            // question is seen; its answer goes on or stops.
            w->raise();
            w->requestActivate();
            w->close();
            return;
        }
    }
    // Every window has closed; the last one ended the event loop already,
    // unless the application was told to stay.
    QCoreApplication::quit();
}

void AppWindows::stopQuitting() { quitting_ = false; }

void AppWindows::openProject(const QUrl& file, QQuickWindow* from) {
    auto adapterOf = [](QQuickWindow* w) {
        return w != nullptr ? w->property("project").value<ProjectAdapter*>() : nullptr;
    };
    ProjectAdapter* project = adapterOf(from);
    if (project == nullptr || !project->isBlank()) {
        project = adapterOf(newWindow());
    }
    if (project != nullptr) {
        project->openProject(file);
    }
}

void AppWindows::openProjectFromWindow(const QUrl& file) {
    openProject(file, qobject_cast<QQuickWindow*>(sender()));
}

QList<QQuickWindow*> AppWindows::windows() const {
    QList<QQuickWindow*> open;
    for (const QPointer<QQuickWindow>& w : windows_) {
        if (w) {
            open.append(w);
        }
    }
    return open;
}

}  // namespace sorvida::ui
