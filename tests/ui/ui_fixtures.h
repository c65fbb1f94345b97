// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Run-time fixtures for the desktop app's tests: small photos written on the
// fly, a tiny song catalogue whose files the tests choose, and projects over it.

#include <QDir>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "music/track.h"
#include "ui/project_adapter.h"

namespace sorvida::ui::testing {

// A scratch folder for one test program (SORVIDA_TEST_TMP when set).
QDir scratchFolder();

// `count` small PNG photos of distinct colours, as local file URLs.
QList<QUrl> makePhotos(int count);

// A catalogue of three songs: "happy" and "romantic" have (unplayable) files
// in the bundle, "party" has none.
std::vector<Track> testTracks();
ResourceBundle testBundle();

// What QML tests reach as `fixtures`.
class Fixtures : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    Q_INVOKABLE QList<QUrl> photos(int count) const { return makePhotos(count); }
    // A fresh project over the test catalogue; QML owns it.
    Q_INVOKABLE sorvida::ui::ProjectAdapter* newProject() const;
    // Writes a file of a few bytes with this name and returns its URL.
    Q_INVOKABLE QUrl file(const QString& name) const;
    // Writes a WAV of drums at `bpm`, lasting `seconds`, and returns its URL.
    Q_INVOKABLE QUrl drumSong(const QString& name, double bpm, double seconds) const;
    // Writes a movie as a make writes it (H.264 in MP4, here 96 × 96 at
    // 30 fps, without sound): `secondsEach` of each of `colours` (names such
    // as "red") in turn. Returns its URL, empty when it could not be made.
    Q_INVOKABLE QUrl movie(const QString& name, const QStringList& colours,
                           double secondsEach) const;
    // Stands in for a finished make: the project's result becomes `url`.
    Q_INVOKABLE void setResult(sorvida::ui::ProjectAdapter* project, const QUrl& url) const;
};

}  // namespace sorvida::ui::testing
