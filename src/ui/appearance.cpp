// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/appearance.h"

#include <QEvent>
#include <QGuiApplication>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>

#include "ui/portal.h"

namespace sorvida::ui {

namespace {

// Settles whether the app looks dark or light from two inputs: the palette Qt reports and the
// colour scheme of the desktop's settings portal. The palette comes in through the constructor and
// eventFilter, the scheme through the readPortal reply and portalSettingChanged, and both paths
// end in update(), which swaps the application palette and announces a change. systemPalette_ must
// hold the system's colours and not the app's own, which is why update() raises
// applyingOwnPalette_ around its own change.
const QString& kPortalService = portal::kService;
const QString& kPortalPath = portal::kPath;
const QString kSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");

// Gives nothing for a value that is no number or lies above 2. A uint 1 wrapped in one variant or
// in two comes out as Scheme::dark either way.
std::optional<Appearance::Scheme> schemeFrom(QVariant v) {
    // Read answers a variant inside a variant; the signal carries one level.
    while (v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>()) {
        v = v.value<QDBusVariant>().variant();
    }
    bool ok = false;
    const uint n = v.toUInt(&ok);
    if (!ok || n > 2) {
        return std::nullopt;
    }
    return static_cast<Appearance::Scheme>(n);
}

}  // namespace

Appearance::Appearance(QObject* parent) : QObject(parent) {
    systemPalette_ = QGuiApplication::palette();
    qApp->installEventFilter(this);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // Subscribed before the first read, so a change made in between is not missed. The slot
        // takes the whole message, so the value's type is left for schemeFrom to sort out.
        bus.connect(kPortalService, kPortalPath, kSettings, QStringLiteral("SettingChanged"), this,
                    SLOT(portalSettingChanged(QDBusMessage)));
        readPortal();
    }
    // The portal's reply comes later through the event loop, so this first answer rests on the
    // palette alone and leaves that palette in place.
    update();
}

bool Appearance::isDark(const QPalette& palette, std::optional<Scheme> scheme) {
    if (scheme == Scheme::dark) {
        return true;
    }
    if (scheme == Scheme::light) {
        return false;
    }
    // Reached for noPreference as well as for no scheme. Window #efefef has lightness 0.94 and is
    // light; darkPalette's #242223 has 0.14 and is dark.
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

QPalette Appearance::darkPalette() {
    QPalette p;
    const QColor window(0x24, 0x22, 0x23);
    const QColor base(0x1b, 0x19, 0x1a);
    const QColor button(0x35, 0x32, 0x33);
    const QColor text(0xf2, 0xf0, 0xf0);
    const QColor dimText(0x8e, 0x8a, 0x8b);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, button);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, dimText);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Light, QColor(0x4a, 0x46, 0x47));
    p.setColor(QPalette::Midlight, QColor(0x3d, 0x3a, 0x3b));
    p.setColor(QPalette::Mid, QColor(0x2c, 0x2a, 0x2b));
    p.setColor(QPalette::Dark, QColor(0x14, 0x13, 0x13));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(255, 92, 107));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(255, 92, 107));
    // Has to follow the calls above: setColor without a group writes all groups, Disabled
    // included.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, dimText);
    }
    return p;
}

bool Appearance::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange &&
        !applyingOwnPalette_) {
        systemPalette_ = QGuiApplication::palette();
        // The palette in force is now the system's. Were this left true, update() could take ours
        // as still applied and not bring it back.
        ownPalette_ = false;
        update();
    }
    return QObject::eventFilter(watched, event);
}

void Appearance::readPortal() {
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettings,
                                                       QStringLiteral("Read"));
    call << kGroup << kKey;
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        QDBusPendingReply<QVariant> reply = *w;
        // An error leaves scheme_ as it is, so a value already received by signal survives.
        if (!reply.isError()) {
            setScheme(schemeFrom(reply.value()));
        }
        w->deleteLater();
    });
}

void Appearance::portalSettingChanged(const QDBusMessage& message) {
    const QList<QVariant> args = message.arguments();
    if (args.size() == 3 && args[0].toString() == kGroup && args[1].toString() == kKey) {
        setScheme(schemeFrom(args[2]));
    }
}

void Appearance::setScheme(std::optional<Scheme> scheme) {
    // scheme_ thus holds dark, light or nothing.
    scheme_ = scheme == Scheme::noPreference ? std::nullopt : scheme;
    update();
}

void Appearance::update() {
    const bool dark = isDark(systemPalette_, scheme_);
    const bool paletteDark = isDark(systemPalette_, std::nullopt);
    // Only when the desktop asks for something Qt's palette does not show do
    // we bring our own palette; otherwise the system's stays in charge.
    const bool wantOwn = dark != paletteDark;
    // One flag is enough: while systemPalette_ stays the same, wantOwn flips whenever dark does.
    // With a light system palette, scheme dark brings in darkPalette(); scheme light then puts
    // systemPalette_ back.
    if (wantOwn != ownPalette_) {
        applyingOwnPalette_ = true;
        QGuiApplication::setPalette(
            wantOwn ? (dark ? darkPalette() : QPalette(QColor(0xef, 0xef, 0xef))) : systemPalette_);
        applyingOwnPalette_ = false;
        ownPalette_ = wantOwn;
    }
    // Comes after the palette swap, so handlers of darkChanged already see the matching colours.
    if (dark != dark_) {
        dark_ = dark;
        emit darkChanged();
    }
}

}  // namespace sorvida::ui
