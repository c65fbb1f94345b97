#include "ui/photo_picker.h"

#include <QFileDialog>
#include <QStandardPaths>

namespace sorvida::ui {

void PhotoPicker::open() {
    auto* dialog = new QFileDialog(
        nullptr, QStringLiteral("Pick photos"),
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        QStringLiteral("Images (*.jpg *.jpeg *.png *.webp *.heic *.heif *.tif *.tiff *.gif *.bmp "
                       "*.JPG *.JPEG *.PNG *.WEBP *.HEIC *.HEIF *.TIF *.TIFF *.GIF *.BMP)"));
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own dialog does not report urlsSelected; the selection is read
    // when the dialog is accepted, which works for every kind of dialog.
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) {
        if (result == QDialog::Accepted) {
            emit picked(dialog->selectedUrls());
        }
    });
    dialog->open();
}

}  // namespace sorvida::ui
