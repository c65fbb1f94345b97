// The desktop application: one window per Project, more with "New window".

#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

#include "ui/app_windows.h"
#include "ui/project_adapter.h"

Q_IMPORT_QML_PLUGIN(SorvidaPlugin)

int main(int argc, char* argv[]) {
    // Qt Multimedia's FFmpeg backend is not usable with this Qt; GStreamer is.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) {
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    }
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Sorvida"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Sorvida"));
    QGuiApplication::setDesktopFileName(QStringLiteral("sorvida"));
    // Fusion draws from the palette, so the standard controls follow the
    // light or dark appearance together with the brand colours.
    QQuickStyle::setStyle(QStringLiteral("Fusion"));

    QQmlEngine engine;
    sorvida::ui::AppWindows::prepareEngine(engine);
    sorvida::ui::AppWindows windows(engine);
    QQuickWindow* first = windows.newWindow();
    if (first == nullptr) {
        return 1;
    }
    // Files handed over on the command line (the desktop's "Open with") are
    // taken in like files dropped on the window.
    QList<QUrl> files;
    const QStringList args = QGuiApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        files.append(QUrl::fromUserInput(args[i], QDir::currentPath(), QUrl::AssumeLocalFile));
    }
    if (!files.isEmpty()) {
        if (auto* project = first->property("project").value<sorvida::ui::ProjectAdapter*>()) {
            project->dropPhotos(files);
        }
    }
    return QGuiApplication::exec();
}
