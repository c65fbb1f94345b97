// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/interface_font.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

#include "compose/text.h"

namespace sorvida::ui {

QString useInterfaceFont() {
    // The looks' Inter file tells which folder this build's Inter lives in.
    std::filesystem::path folder;
    for (const TextFontFile& f : textFontFiles()) {
        if (f.file.filename().string().starts_with("Inter-")) {
            folder = f.file.parent_path();
            break;
        }
    }
    bool loaded = false;
    for (const char* name : {"Inter-Regular.otf", "Inter-Medium.otf", "Inter-SemiBold.otf"}) {
        const QString path = QFile::decodeName((folder / name).c_str());
        if (!folder.empty() && QFile::exists(path) &&
            QFontDatabase::addApplicationFont(path) >= 0) {
            loaded = true;
        }
    }
    // Inter has no Devanagari: the video's Noto Sans Devanagari lets Hindi
    // in the interface fall back to it, whatever the machine has installed.
    for (const TextFontFile& f : textFontFiles()) {
        if (f.file.filename().string().starts_with("NotoSansDevanagari-")) {
            QFontDatabase::addApplicationFont(QFile::decodeName(f.file.c_str()));
        }
    }
    QFont font = QGuiApplication::font();
    if (loaded) {
        font.setFamilies({QStringLiteral("Inter")});
    }
    // The size of the interface's body text, so menus and fields match it.
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
    return QGuiApplication::font().family();
}

}  // namespace sorvida::ui
