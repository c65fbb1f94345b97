// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shortcut_text.h"

#include <QKeySequence>

namespace sorvida::ui {

namespace {

// The key names Qt writes in the hints, translated under Qt's own context
// with the app's texts: Qt's own translations are not always installed, and
// have none for some of the app's languages.
[[maybe_unused]] constexpr const char* keyNames[] = {
    QT_TRANSLATE_NOOP("QShortcut", "Ctrl"), QT_TRANSLATE_NOOP("QShortcut", "Shift"),
    QT_TRANSLATE_NOOP("QShortcut", "Alt"),  QT_TRANSLATE_NOOP("QShortcut", "Return"),
    QT_TRANSLATE_NOOP("QShortcut", "Left"), QT_TRANSLATE_NOOP("QShortcut", "Right"),
    QT_TRANSLATE_NOOP("QShortcut", "Del"),
};

}  // namespace

QString ShortcutText::of(const QVariant& shortcut) {
    QKeySequence sequence;
    if (shortcut.typeId() == QMetaType::QString) {
        sequence = QKeySequence(shortcut.toString());
    } else if (shortcut.typeId() == QMetaType::QKeySequence) {
        sequence = shortcut.value<QKeySequence>();
    } else if (bool isNumber = false; shortcut.isValid() && (shortcut.toInt(&isNumber), isNumber)) {
        sequence = QKeySequence(static_cast<QKeySequence::StandardKey>(shortcut.toInt()));
    }
    return sequence.toString(QKeySequence::NativeText);
}

}  // namespace sorvida::ui
