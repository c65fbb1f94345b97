#include "ui/app_windows.h"

#include <QQmlEngine>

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
      component_(&engine, QUrl(QStringLiteral("qrc:/Sorvida/Main.qml"))) {}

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
    // Closing a window discards it and its project.
    connect(window, SIGNAL(closing(QQuickCloseEvent*)), window, SLOT(deleteLater()));
    windows_.append(window);
    window->show();
    return window;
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
