// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/file_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <optional>

#include "ui/portal.h"

namespace {

// The portal's filters, a(sa(us)): a name and its patterns (type 0: a glob).
struct PortalPattern {
    uint type = 0;
    QString pattern;
};
struct PortalFilter {
    QString name;
    QList<PortalPattern> patterns;
};

// The order of the fields makes the D-Bus signature (us), so it has to agree with the portal and
// with the reading operator below.
QDBusArgument& operator<<(QDBusArgument& arg, const PortalPattern& p) {
    arg.beginStructure();
    arg << p.type << p.pattern;
    arg.endStructure();
    return arg;
}
// The app only sends these types, but qDBusRegisterMetaType needs both directions.
const QDBusArgument& operator>>(const QDBusArgument& arg, PortalPattern& p) {
    arg.beginStructure();
    arg >> p.type >> p.pattern;
    arg.endStructure();
    return arg;
}
// Gives (sa(us)); the list of patterns is written through the operator for PortalPattern.
QDBusArgument& operator<<(QDBusArgument& arg, const PortalFilter& f) {
    arg.beginStructure();
    arg << f.name << f.patterns;
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, PortalFilter& f) {
    arg.beginStructure();
    arg >> f.name >> f.patterns;
    arg.endStructure();
    return arg;
}

}  // namespace

// The macro has to stand at global scope, which is why these types are declared outside
// sorvida::ui. It lets QVariant carry them into the options map.
Q_DECLARE_METATYPE(PortalPattern)
Q_DECLARE_METATYPE(PortalFilter)

namespace sorvida::ui {

namespace {

const QString& kPortalService = portal::kService;
const QString& kPortalPath = portal::kPath;
const QString kFileChooser = QStringLiteral("org.freedesktop.portal.FileChooser");
// The interface of the object that stands for one request; its Response signal brings the user's
// answer.
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// Shared by all dialogs and read in open(), so a change counts from the next opening and leaves a
// dialog already showing alone.
FileDialog::Kind gKind = FileDialog::Kind::automatic;

// "Images (*.jpg *.png)" → {"Images", {*.jpg, *.png}}.
PortalFilter portalFilter(const QString& nameFilter) {
    // The first group is greedy, so only the last pair of brackets is read as patterns: "Photos
    // (new) (*.jpg)" gives the name "Photos (new)" and the pattern *.jpg.
    static const QRegularExpression form(QStringLiteral("^(.*)\\(([^()]*)\\)\\s*$"));
    PortalFilter filter;
    QString patterns = nameFilter;
    if (const QRegularExpressionMatch m = form.match(nameFilter); m.hasMatch()) {
        filter.name = m.captured(1).trimmed();
        patterns = m.captured(2);
    }
    for (const QString& p : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        filter.patterns.append({0, p});
    }
    // A filter without brackets is all patterns, and they serve as its name too: "*.jpg *.png" is
    // shown as just that.
    if (filter.name.isEmpty()) {
        filter.name = patterns.trimmed();
    }
    return filter;
}

// A folder as the portal takes it: the path's bytes, NUL-terminated.
QByteArray portalPath(const QString& path) {
    QByteArray bytes = QFile::encodeName(path);
    // Added by hand because the terminator QByteArray keeps for itself is not part of its size and
    // would not be sent.
    bytes.append('\0');
    return bytes;
}

// The window the dialog belongs to, as the portal names windows: only X11
// windows can be named without the compositor's help.
QString parentWindowHandle() {
    QWindow* window = QGuiApplication::focusWindow();
    if (window == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
        // An empty handle tells the portal that the dialog has no parent.
        return {};
    }
    // The id is in hexadecimal without a prefix: window 0x3a00007 becomes "x11:3a00007".
    return QStringLiteral("x11:") + QString::number(window->winId(), 16);
}

}  // namespace

FileDialog::FileDialog(QObject* parent) : QObject(parent) {}

// The widget has no parent, so it would outlive this object. It is disconnected before it is
// deleted so that its finished signal finds no way back here.
FileDialog::~FileDialog() {
    disconnectRequest();
    if (widget_) {
        widget_->disconnect(this);
        widget_->deleteLater();
    }
}

void FileDialog::setKind(Kind kind) { gKind = kind; }

// Asked once and remembered for the life of the process, so a portal that appears later is not
// noticed.
bool FileDialog::portalRuns() {
    static std::optional<bool> runs;
    if (!runs) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // Set before the checks, so whichever of them fails, the answer kept is no.
        runs = false;
        if (bus.isConnected() && bus.interface() != nullptr) {
            // A portal that runs, or that the bus starts on first use, and
            // that has a file chooser.
            const bool present =
                bus.interface()->isServiceRegistered(kPortalService).value() ||
                bus.interface()->activatableServiceNames().value().contains(kPortalService);
            if (present) {
                QDBusMessage get = QDBusMessage::createMethodCall(
                    kPortalService, kPortalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                    QStringLiteral("Get"));
                // Reading the version proves that the file chooser interface is there, not just
                // the service, and makes the bus start a portal that is not yet running.
                get << kFileChooser << QStringLiteral("version");
                // Blocks the caller for up to three seconds; an error or a timeout counts as no
                // portal.
                runs = bus.call(get, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage;
            }
        }
    }
    return *runs;
}

QString FileDialog::startFolder(const QUrl& folder) {
    // Takes a file URL as well as a bare path: a QUrl made from "/tmp" has no scheme, so it is not
    // a local file, and toString() gives "/tmp" back.
    const QString path = folder.isLocalFile() ? folder.toLocalFile() : folder.toString();
    if (!path.isEmpty() && QFileInfo(path).isDir()) {
        return QDir::cleanPath(path);
    }
    // Stands in for a folder that is empty, gone or not a folder.
    return QDir::homePath();
}

QPalette FileDialog::dialogPalette() {
    QPalette palette = QApplication::palette();
    // A deeper coral than the brand's accent: white on it reads at 4.5:1 and
    // more, in the light and the dark appearance.
    const QColor selection(0xc4, 0x2b, 0x43);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, selection);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    // Multiplies the brightness by 1.3, which takes the red part from 196 to about 255, so a
    // disabled selection looks paler.
    palette.setColor(QPalette::Disabled, QPalette::Highlight, selection.lighter(130));
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, Qt::white);
    return palette;
}

// Returns at once; the answer comes later as accepted or rejected, by way of finish(). A call
// while a dialog is up does nothing.
void FileDialog::open() {
    if (showing_) {
        return;
    }
    setShowing(true);
    // Only the automatic kind asks portalRuns(), so a forced kind never waits for the bus.
    const bool usePortal = gKind == Kind::portal || (gKind == Kind::automatic && portalRuns());
    // openPortal() returns false only when there is no session bus. A refusal by the portal comes
    // later and is handled in its reply.
    if (!usePortal || !openPortal()) {
        openWidget(gKind != Kind::widget);
    }
}

void FileDialog::openWidget(bool allowNative) {
    auto* dialog = new QFileDialog(nullptr, title_, startFolder(folder_),
                                   nameFilters_.join(QStringLiteral(";;")));
    widget_ = dialog;
    // Set ahead of the other properties, since it decides which sort of dialog will carry them.
    dialog->setOption(QFileDialog::DontUseNativeDialog, !allowNative);
    dialog->setPalette(dialogPalette());
    switch (mode_) {
        case OpenFile: dialog->setFileMode(QFileDialog::ExistingFile); break;
        case OpenFiles: dialog->setFileMode(QFileDialog::ExistingFiles); break;
        case OpenFolder:
            dialog->setFileMode(QFileDialog::Directory);
            dialog->setOption(QFileDialog::ShowDirsOnly, true);
            break;
        case SaveFile:
            dialog->setFileMode(QFileDialog::AnyFile);
            dialog->setAcceptMode(QFileDialog::AcceptSave);
            // Asks before replacing a file (the dialog's default, kept on purpose).
            dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
            // With the proposed name "trip.mp4", a user who types "beach" gets "beach.mp4".
            if (const QString suffix = QFileInfo(fileName_).suffix(); !suffix.isEmpty()) {
                dialog->setDefaultSuffix(suffix);
            }
            if (!fileName_.isEmpty()) {
                dialog->selectFile(fileName_);
            }
            break;
    }
    if (!acceptLabel_.isEmpty()) {
        dialog->setLabelText(QFileDialog::Accept, acceptLabel_);
    }
    dialog->setWindowModality(Qt::ApplicationModal);
    // The dialog frees itself once closed, so finish() only lets go of the pointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Room for the names of a photo folder, at most the screen's.
    dialog->resize(QSize(820, 540).boundedTo(dialog->screen()->availableSize()));
    if (QWindow* parent = QGuiApplication::focusWindow()) {
        // Called for its side effect: it creates the native window, without which windowHandle()
        // is null.
        dialog->winId();
        if (QWindow* own = dialog->windowHandle()) {
            own->setTransientParent(parent);
        }
    }
    // Qt's own dialog does not report urlsSelected; the selection is read
    // when the dialog is accepted, which works for every kind of dialog.
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        const QList<QUrl> urls =
            result == QDialog::Accepted ? dialog->selectedUrls() : QList<QUrl>();
        // Accepting without a selection counts as a rejection.
        finish(result == QDialog::Accepted && !urls.isEmpty(), urls);
    });
    dialog->open();
}

// True means that the request was sent, not that a dialog is on screen.
bool FileDialog::openPortal() {
    // Runs on the first call only, and before any filter is put into a message. The list types are
    // registered too, as they travel as arrays of their own.
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalPattern>();
        qDBusRegisterMetaType<QList<PortalPattern>>();
        qDBusRegisterMetaType<PortalFilter>();
        qDBusRegisterMetaType<QList<PortalFilter>>();
        return true;
    }();
    (void)registered;

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return false;
    }
    // The request's object path is known before the call, so the answer
    // cannot arrive before we listen for it.
    const QString token = QStringLiteral("sorvida%1").arg(QRandomGenerator::global()->generate());
    // The portal builds the path from the caller's bus name: ":1.42" becomes "1_42", and the
    // request is then .../request/1_42/ followed by the token.
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    // Must come before requestPath_ is overwritten, because it uses the old path to unsubscribe.
    disconnectRequest();
    requestPath_ = kPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    bus.connect(kPortalService, requestPath_, kRequest, QStringLiteral("Response"), this,
                SLOT(portalResponse(QDBusMessage)));

    QVariantMap options;
    // The same token as in requestPath_, or the portal's path would not be the one listened on.
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("modal"), true);
    if (!acceptLabel_.isEmpty()) {
        options.insert(QStringLiteral("accept_label"), acceptLabel_);
    }
    QList<PortalFilter> filters;
    for (const QString& f : nameFilters_) {
        filters.append(portalFilter(f));
    }
    if (!filters.isEmpty()) {
        options.insert(QStringLiteral("filters"), QVariant::fromValue(filters));
    }
    options.insert(QStringLiteral("current_folder"), portalPath(startFolder(folder_)));
    QString method = QStringLiteral("OpenFile");
    if (mode_ == SaveFile) {
        method = QStringLiteral("SaveFile");
        if (!fileName_.isEmpty()) {
            options.insert(QStringLiteral("current_name"), fileName_);
        }
    } else {
        // Folders are chosen through OpenFile as well, with "directory" set; only saving has a
        // method of its own.
        options.insert(QStringLiteral("multiple"), mode_ == OpenFiles);
        if (mode_ == OpenFolder) {
            options.insert(QStringLiteral("directory"), true);
        }
    }

    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kFileChooser, method);
    call << parentWindowHandle() << title_ << options;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            // The portal turned the request down: Qt's dialog stands in.
            disconnectRequest();
            openWidget(true);
            return;
        }
        // Portals before version 0.9 choose their own request path.
        const QString path = reply.value().path();
        // Moves the subscription to the path the portal really uses, as no Response would come on
        // the guessed one.
        if (path != requestPath_) {
            disconnectRequest();
            requestPath_ = path;
            QDBusConnection::sessionBus().connect(kPortalService, requestPath_, kRequest,
                                                  QStringLiteral("Response"), this,
                                                  SLOT(portalResponse(QDBusMessage)));
        }
    });
    return true;
}

void FileDialog::portalResponse(const QDBusMessage& message) {
    const QList<QVariant> args = message.arguments();
    // A request is answered once, so the subscription ends here whatever the answer is.
    disconnectRequest();
    // Only code 0 means that the user made a choice; other codes, and a message with too few
    // arguments, count as a rejection.
    if (args.size() < 2 || args[0].toUInt() != 0) {
        finish(false, {});
        return;
    }
    // The map arrives still packed as a QDBusArgument, and the cast unpacks it.
    const QVariantMap results = qdbus_cast<QVariantMap>(args[1]);
    QList<QUrl> urls;
    for (const QString& uri : results.value(QStringLiteral("uris")).toStringList()) {
        urls.append(QUrl(uri));
    }
    finish(!urls.isEmpty(), urls);
}

void FileDialog::disconnectRequest() {
    // requestPath_ is filled just while a subscription stands, so a second call does nothing.
    if (!requestPath_.isEmpty()) {
        QDBusConnection::sessionBus().disconnect(kPortalService, requestPath_, kRequest,
                                                 QStringLiteral("Response"), this,
                                                 SLOT(portalResponse(QDBusMessage)));
        requestPath_.clear();
    }
}

// Both the widget and the portal end here. The state is reset before the signal goes out, so a
// handler may call open() again at once; clearing widget_ afterwards would lose the new dialog.
void FileDialog::finish(bool accepted, const QList<QUrl>& urls) {
    widget_.clear();
    setShowing(false);
    if (accepted) {
        // Written with this-> because the parameter hides the signal of the same name.
        emit this->accepted(urls);
    } else {
        emit rejected();
    }
}

void FileDialog::setShowing(bool showing) {
    if (showing != showing_) {
        showing_ = showing;
        emit showingChanged();
    }
}

}  // namespace sorvida::ui
