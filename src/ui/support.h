#pragma once
// The feature-request mail link of the settings sheet.

#include <QString>
#include <QUrl>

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
