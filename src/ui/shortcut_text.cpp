#include "ui/shortcut_text.h"

#include <QKeySequence>

namespace sorvida::ui {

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
