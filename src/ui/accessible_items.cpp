// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessible_items.h"

#include <QAccessible>
#include <QQuickItem>
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickitem_p.h>

namespace sorvida::ui {

namespace {

class QuickItemReading final : public QAccessibleQuickItem {
  public:
    using QAccessibleQuickItem::QAccessibleQuickItem;

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleQuickItem::state();
        if (!item()->isEnabled()) {
            state.disabled = true;
            state.focusable = false;
        }
        return state;
    }

    // A sheet is named by its popup's `title` (a dialog's own, or one a
    // popup declares), which Qt does not read for a plain popup.
    QString text(QAccessible::Text kind) const override {
        QString text = QAccessibleQuickItem::text(kind);
        if (kind == QAccessible::Name && text.isEmpty() && item()->inherits("QQuickPopupItem") &&
            item()->parent() != nullptr) {
            text = item()->parent()->property("title").toString();
        }
        return text;
    }
};

QAccessibleInterface* readItem(const QString& className, QObject* object) {
    // The same items as Qt Quick's own reading, which answers at this class.
    if (className != QLatin1String("QQuickItem")) {
        return nullptr;
    }
    auto* item = qobject_cast<QQuickItem*>(object);
    if (item == nullptr || !QQuickItemPrivate::get(item)->isAccessible) {
        return nullptr;
    }
    // Told as it happens, as a screen reader expects of a state.
    QObject::connect(item, &QQuickItem::enabledChanged, item, [item] {
        QAccessible::State changed;
        changed.disabled = true;
        changed.focusable = true;
        QAccessibleStateChangeEvent event(item, changed);
        QAccessible::updateAccessibility(&event);
    });
    return new QuickItemReading(item);
}

}  // namespace

void installAccessibleItems() {
    QAccessible::removeFactory(readItem);
    QAccessible::installFactory(readItem);
}

}  // namespace sorvida::ui
