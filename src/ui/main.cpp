// The desktop application: one window per Project, more with "New window".

#include <QDir>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

#include "base/memory.h"
#include "base/work_folder.h"
#include "media/library_logs.h"
#include "ui/app_windows.h"
#include "ui/project_adapter.h"

Q_IMPORT_QML_PLUGIN(SorvidaPlugin)

namespace {

// The window icon, drawn like icons/sorvida.svg (this Qt reads no SVG): the
// brand gradient, a white photo card and a play mark.
QIcon appIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 256.0, size / 256.0);
        QLinearGradient gradient(16, 16, 240, 240);
        gradient.setColorAt(0, QColor(255, 92, 107));
        gradient.setColorAt(1, QColor(255, 166, 51));
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawRoundedRect(QRectF(16, 16, 224, 224), 52, 52);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(76, 70, 104, 136), 16, 16);
        p.setBrush(QColor(255, 92, 107));
        p.drawPolygon(QPolygonF({QPointF(113, 111), QPointF(151, 138), QPointF(113, 165)}));
        p.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Before Qt starts its threads, so that every thread leaves these signals
    // to the watcher that removes the working folder.
    sorvida::watchExitSignals();
    sorvida::routeLibraryLogs();
    sorvida::fitMallocToAddressLimit();
    // Qt Multimedia's FFmpeg backend is not usable with this Qt; GStreamer is.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) {
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    }
    // A widget application, so the photo picker can offer Qt's own dialog
    // (several files at once) where the desktop has none.
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QGuiApplication::setApplicationName(QStringLiteral("Sorvida"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Sorvida"));
    QGuiApplication::setDesktopFileName(QStringLiteral("sorvida"));
    QGuiApplication::setWindowIcon(appIcon());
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
