// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <QtQml/qqmlextensionplugin.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "base/dispatch.h"
#include "media/process.h"
#include "ui/app_windows.h"
#include "ui/interface_font.h"
#include "ui/interface_language.h"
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
    "file becomes your own music, or else a video's sound the music. A project file\n"
    "(.sorvida) opens as the project, each in a window of its own.\n"
    "\n"
    "      --new-window  open a new window (each start is a process with its own)\n"
    "  -h, --help        print this help and exit\n"
    "      --version     print the version and exit\n"
    "  --                take every argument after it as a file\n"
    "\n"
    "Qt's own options (-platform, -style, -reverse...) are also accepted.\n"
    "Videos are made from the command line with sorvida-cli. See sorvida(1).\n";

// The options QGuiApplication and QApplication take (with one dash or two),
// those followed by a value first. Qt ends a program that gives it an option
// it does not know only once it has a display; these are known before.
constexpr std::array<std::string_view, 15> kQtOptionsWithValue{"platform",
                                                               "platformpluginpath",
                                                               "platformtheme",
                                                               "plugin",
                                                               "qwindowgeometry",
                                                               "qwindowicon",
                                                               "qwindowtitle",
                                                               "session",
                                                               "display",
                                                               "geometry",
                                                               "name",
                                                               "title",
                                                               "visual",
                                                               "style",
                                                               "stylesheet"};
constexpr std::array<std::string_view, 6> kQtFlags{"reverse", "nograb",      "dograb",
                                                   "sync",    "widgetcount", "qmljsdebugger"};

template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    for (std::string_view n : names) {
        if (name == n) {
            return true;
        }
    }
    return false;
}

// --help and --version are answered, and an unknown option refused, before
// anything opens a window or even looks for a display.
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
        if (arg.size() < 2 || arg[0] != '-' || arg == "--new-window") {
            continue;  // a file, or an option of ours the app reads later
        }
        std::string_view name = arg.substr(arg[1] == '-' ? 2 : 1);
        const std::size_t equals = name.find('=');
        const bool hasValue = equals != std::string_view::npos;
        name = name.substr(0, equals);
        if (isOneOf(name, kQtOptionsWithValue)) {
            i += hasValue ? 0 : 1;
        } else if (!isOneOf(name, kQtFlags)) {
            std::fprintf(stderr,
                         "Usage: sorvida [OPTION]... [FILE]...\n"
                         "sorvida: unknown option '%.*s'; see sorvida --help\n",
                         static_cast<int>(arg.size()), arg.data());
            return 2;
        }
    }
    return std::nullopt;
}

// Qt ends the program with abort() (a core dump, exit 134) when its platform
// cannot start: no display, or one that does not answer. While Qt starts,
// that is said in a sentence and the program exits with 1.
bool qtStarting = false;
QtMessageHandler qtHandler = nullptr;

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && qtStarting) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) {
            std::fputs("sorvida: no display: DISPLAY and WAYLAND_DISPLAY are not set\n", stderr);
        } else {
            std::fprintf(stderr, "sorvida: no display: could not connect to %s\n",
                         display != nullptr && *display != '\0' ? display : wayland);
        }
        std::_Exit(1);  // nothing of ours runs yet: no files to remove
    }
    if (qtHandler != nullptr) {
        qtHandler(type, context, message);
    }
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
    qtHandler = qInstallMessageHandler(onQtMessage);
    qtStarting = true;
    QApplication app(argc, argv);
    qtStarting = false;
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
    // LANG), from the translations embedded at build time.
    sorvida::ui::InterfaceLanguage language;
    language.install(QLocale::system(), QStringLiteral(":/i18n"));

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
    // Project files open as projects, each in a window of its own; the
    // other files go to the first window as before.
    QList<QUrl> projects;
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
        if (files[i].path().endsWith(QLatin1String(".sorvida"))) {
            projects.prepend(files.takeAt(i));
        }
    }
    if (!files.isEmpty()) {
        if (auto* project = first->property("project").value<sorvida::ui::ProjectAdapter*>()) {
            project->openFiles(files);
        }
    }
    for (const QUrl& project : projects) {
        windows.openProject(project, first);
    }
    const int status = QGuiApplication::exec();
    // Once the last window has closed or Quit was chosen: a make still
    // running stops between two frames and removes its partial file, and
    // every worker is joined while Qt is still up.
    workers.group().stop();
    return status;
}
