// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Key sequences as the desktop writes them, for the hints beside menu items.

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace sorvida::ui {

class ShortcutText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
  public:
    using QObject::QObject;

    // An Action's shortcut (a StandardKey number or a sequence such as
    // "Ctrl+Left") in the platform's own words, e.g. "Ctrl+N"; empty for none.
    Q_INVOKABLE static QString of(const QVariant& shortcut);
};

}  // namespace sorvida::ui
