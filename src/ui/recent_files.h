// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's list of recently used files (the XBEL file of the XDG
// recent-files convention, $XDG_DATA_HOME/recently-used.xbel), which file
// choosers and other programs share: Sorvida adds its projects to it and
// reads back the ones of its own type.
//
// Threading: GUI thread; each call reads (and add() writes) the file whole.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

namespace sorvida::ui {

class RecentFiles {
  public:
    struct Entry {
        QUrl url;
        QDateTime used;
    };

    // The list's file: $XDG_DATA_HOME (else ~/.local/share)/recently-used.xbel.
    static QString listFile();

    // Records that `file` (a local file of type `mimeType`) was just opened or
    // saved by this program, keeping every other entry as it was. Written
    // through a temporary that replaces the list only when complete; a list
    // that cannot be read as XBEL is left alone.
    static bool add(const QUrl& file, const QString& mimeType);

    // The files of type `mimeType` that are still there, the most recently
    // used first, at most `most`.
    static QList<Entry> list(const QString& mimeType, int most);
};

}  // namespace sorvida::ui
