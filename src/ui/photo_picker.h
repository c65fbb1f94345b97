#pragma once
// The photo picker: an open dialog for several images at once, starting in
// the user's Pictures folder. It is the platform's own dialog where the
// desktop offers one, otherwise Qt's widget dialog; both allow choosing
// several files, which Qt Quick's built-in dialog of this Qt version does not.

#include <QList>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace sorvida::ui {

class PhotoPicker : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;

    // Shows the dialog without blocking; `picked` follows when the user
    // chooses, nothing when they cancel.
    Q_INVOKABLE void open();

signals:
    void picked(const QList<QUrl>& urls);
};

}  // namespace sorvida::ui
