// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/interface_language.h"

#include <QCoreApplication>

namespace sorvida::ui {

bool InterfaceLanguage::install(const QLocale& locale, const QString& folder) {
    if (english_.load(QStringLiteral("sorvida_en"), folder)) {
        QCoreApplication::installTranslator(&english_);
    }
    // Installed last, so asked first: a language's own forms win.
    if (language_.load(locale, QStringLiteral("sorvida"), QStringLiteral("_"), folder) &&
        language_.language() != english_.language()) {
        QCoreApplication::installTranslator(&language_);
        return true;
    }
    return false;
}

}  // namespace sorvida::ui
