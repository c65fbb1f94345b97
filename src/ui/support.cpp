// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/support.h"

#include <QDesktopServices>

namespace sorvida::ui::Support {

namespace {

// Builds a mailto link with a fixed subject and body for the compiled-in address and hands it to
// the desktop. An address that cannot be used gives an invalid URL, which requestFeature() checks
// for before opening anything.
QByteArray queryEncoded(const QString& text) {
    // toPercentEncoding keeps the unreserved marks - . _ ~ by itself.
    return QUrl::toPercentEncoding(text, QByteArrayLiteral("!$&'()*+,/:;=?@"));
}

}  // namespace

QString address() { return QStringLiteral(SORVIDA_SUPPORT_EMAIL); }

QUrl featureRequestURL(const QString& address) {
    // A ? or # would end the address early and begin the query or the fragment.
    if (address.isEmpty() || address.contains(QLatin1Char('?')) ||
        address.contains(QLatin1Char('#')) || address.contains(QLatin1Char(' '))) {
        return {};
    }
    // Spaces and line breaks get encoded: the subject becomes "Sorvida:%20feature%20request".
    const QByteArray link =
        "mailto:" + address.toUtf8() +
        "?subject=" + queryEncoded(QStringLiteral("Sorvida: feature request")) +
        "&body=" + queryEncoded(QStringLiteral("Hello, I would like Sorvida to:\n\n"));
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

QUrl featureRequestURL() { return featureRequestURL(address()); }

}  // namespace sorvida::ui::Support

namespace sorvida::ui {

void SupportLink::requestFeature() const {
    const QUrl link = Support::featureRequestURL();
    if (link.isValid()) {
        QDesktopServices::openUrl(link);
    }
}

}  // namespace sorvida::ui
