// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The interface in the desktop's language. English is the source of every
// text, but a text with a count is written for any count ("%n photos could
// not be found: %1."); English's own form for one comes from a small English
// translation of those texts alone, loaded under every language so that a
// language without a translation reads as English does.

#include <QLocale>
#include <QString>
#include <QTranslator>

namespace sorvida::ui {

class InterfaceLanguage {
  public:
    // Installs English's forms, then the translation for `locale` over them,
    // from the .qm files in `folder` (":/i18n" in the program). Answers
    // whether a translation for the language was found (English needs none).
    bool install(const QLocale& locale, const QString& folder);

  private:
    QTranslator english_;
    QTranslator language_;
};

}  // namespace sorvida::ui
