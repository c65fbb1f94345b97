// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The feature-request mail link of the settings sheet.

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace sorvida::ui::Support {

// The support address compiled into this build.
QString address();

// "mailto:" + address + "?subject=…&body=…", both texts percent-encoded so
// that only ASCII letters, digits and ! $ & ' ( ) * + , - . / : ; = ? @ _ ~
// stay as they are. Built afresh on each call; an empty or malformed address
// gives an invalid URL, which the caller leaves alone.
QUrl featureRequestURL(const QString& address);
QUrl featureRequestURL();

}  // namespace sorvida::ui::Support

namespace sorvida::ui {

// The settings sheet's "Request a feature": the link, built afresh on each
// press, handed to the system's mail program.
class SupportLink : public QObject {
    Q_OBJECT
    QML_ELEMENT
  public:
    using QObject::QObject;
    Q_INVOKABLE QUrl featureRequestURL() const { return Support::featureRequestURL(); }
    // Does nothing when the link cannot be formed.
    Q_INVOKABLE void requestFeature() const;
};

}  // namespace sorvida::ui
