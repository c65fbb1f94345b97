// The desktop application: one window per Project, more with "New window".

#include <QDir>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTranslator>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <optional>
#include <string_view>

#include "base/dispatch.h"
#include "media/process.h"
#include "ui/app_windows.h"
#include "ui/interface_font.h"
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

constexpr const char* kHelp =
    "Usage: sorvida [OPTION]... [FILE]...\n"
    "Open Sorvida's window, where a handful of photos becomes a short, beat-synced video.\n"
    "\n"
    "Image files given are taken in as photos, like files dropped on the window; a song\n"
    "file becomes your own music, or else a video's sound the music.\n"
    "\n"
    "      --new-window  open a new window (each start is a process with its own)\n"
    "  -h, --help        print this help and exit\n"
    "      --version     print the version and exit\n"
    "  --                take every argument after it as a file\n"
    "\n"
    "Qt's own options (-platform, -style, -reverse...) are also accepted.\n"
    "Videos are made from the command line with sorvida-cli. See sorvida(1).\n";

// --help and --version are answered before anything opens a window or even
// looks for a display.
std::optional<int> answerCommandLine(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {
            break;
        }
        if (arg == "--version") {
            std::printf("sorvida %s\n", SORVIDA_VERSION);
            return 0;
        }
        if (arg == "-h" || arg == "--help") {
            std::fputs(kHelp, stdout);
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (std::optional<int> status = answerCommandLine(argc, argv)) {
        return *status;
    }
    // Before Qt starts its threads, so that every thread leaves the exit
    // signals to the watcher that removes the working folder.
    sorvida::initProcess();
    // A widget application, so the file dialogs can be Qt's own where the
    // desktop offers none.
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QGuiApplication::setApplicationName(QStringLiteral("Sorvida"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Sorvida"));
    QGuiApplication::setApplicationVersion(QStringLiteral(SORVIDA_VERSION));
    // The desktop entry's id: a Wayland compositor matches the window to its
    // entry and icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.sorvida.Sorvida"));
    QGuiApplication::setWindowIcon(appIcon());
    // Fusion draws from the palette, so the standard controls follow the
    // light or dark appearance together with the brand colours.
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    // The interface in the same Inter as the videos' texts.
    sorvida::ui::useInterfaceFont();
    // The interface in the desktop's language (LANGUAGE, then LC_ALL, LC_MESSAGES,
    // LANG), from the translations embedded at build time; English is the
    // source and needs none.
    QTranslator translator;
    if (translator.load(QLocale::system(), QStringLiteral("sorvida"), QStringLiteral("_"),
                        QStringLiteral(":/i18n"))) {
        QCoreApplication::installTranslator(&translator);
    }

    // What is left once Qt has taken its own options: files, and after "--"
    // only files. Anything else that looks like an option is a mistake.
    QList<QUrl> files;
    const QStringList args = QGuiApplication::arguments();
    bool onlyFiles = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (!onlyFiles && arg == QLatin1String("--")) {
            onlyFiles = true;
        } else if (!onlyFiles && arg == QLatin1String("--new-window")) {
            // The desktop entry's "New Window" action. Each start is a process
            // of its own with its own window, so a new window is what any
            // start gives: a crash on one user's file, or the machine's cores
            // taken by one make, stay with that window, and no session bus is
            // needed to reach a running instance.
            continue;
        } else if (!onlyFiles && arg.size() > 1 && arg.startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "sorvida: unknown option '%s'; see sorvida --help\n",
                         qPrintable(arg));
            return 2;
        } else {
            files.append(QUrl::fromUserInput(arg, QDir::currentPath(), QUrl::AssumeLocalFile));
        }
    }

    // The projects' background work (taking in photos and songs, makes), on
    // a group that lives inside the application's lifetime.
    sorvida::ProgramWorkers workers;
    QQmlEngine engine;
    // File > Quit (Qt.quit() in QML) ends the event loop like closing the last window.
    QObject::connect(&engine, &QQmlEngine::quit, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    sorvida::ui::AppWindows::prepareEngine(engine);
    sorvida::ui::AppWindows windows(engine);
    QQuickWindow* first = windows.newWindow();
    if (first == nullptr) {
        return 1;
    }
    if (!files.isEmpty()) {
        if (auto* project = first->property("project").value<sorvida::ui::ProjectAdapter*>()) {
            project->openFiles(files);
        }
    }
    const int status = QGuiApplication::exec();
    // Once the last window has closed or Quit was chosen: a make still
    // running stops between two frames and removes its partial file, and
    // every worker is joined while Qt is still up.
    workers.group().stop();
    return status;
}
