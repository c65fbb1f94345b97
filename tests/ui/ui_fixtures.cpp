#include "ui_fixtures.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QQmlEngine>
#include <QUuid>

namespace sorvida::ui::testing {

QDir scratchFolder() {
    QString root = qEnvironmentVariable("SORVIDA_TEST_TMP");
    if (root.isEmpty()) {
        root = QDir::tempPath() + QStringLiteral("/sorvida-ui-tests");
    }
    QDir dir(root + QStringLiteral("/ui"));
    dir.mkpath(QStringLiteral("."));
    return dir;
}

QList<QUrl> makePhotos(int count) {
    QList<QUrl> urls;
    const QDir dir = scratchFolder();
    for (int i = 0; i < count; ++i) {
        QImage image(24, 32, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((i * 37) % 360, 200, 220));
        const QString path = dir.filePath(QStringLiteral("photo-%1-%2.png")
                                              .arg(i)
                                              .arg(QUuid::createUuid().toString(QUuid::Id128)));
        image.save(path);
        urls.append(QUrl::fromLocalFile(path));
    }
    return urls;
}

std::vector<Track> testTracks() {
    auto track = [](std::string id, std::string title, double bpm) {
        Track t;
        t.id = id;
        t.title = std::move(title);
        t.mood = "Mood of " + id;
        t.bpm = bpm;
        t.bars = 64;
        t.beatsPerBar = 4;
        t.duration = 150;
        t.file = id + ".m4a";
        return t;
    };
    return {track("happy", "Sunny Side", 120), track("romantic", "Slow Light", 90),
            track("party", "Night Run", 128)};
}

ResourceBundle testBundle() {
    QDir dir = scratchFolder();
    dir.mkpath(QStringLiteral("bundle/Music"));
    for (const char* name : {"happy", "romantic"}) {
        QFile f(dir.filePath(QStringLiteral("bundle/Music/%1.m4a").arg(QLatin1String(name))));
        if (f.open(QIODevice::WriteOnly)) {
            f.write("not really a song");
        }
    }
    return ResourceBundle(QFile::encodeName(dir.filePath(QStringLiteral("bundle"))).toStdString());
}

ProjectAdapter* Fixtures::newProject() const {
    auto* project = new ProjectAdapter(testTracks(), testBundle());
    QQmlEngine::setObjectOwnership(project, QQmlEngine::JavaScriptOwnership);
    return project;
}

QUrl Fixtures::file(const QString& name) const {
    const QString path = scratchFolder().filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        f.write("0123456789");
    }
    return QUrl::fromLocalFile(path);
}

void Fixtures::setResult(ProjectAdapter* project, const QUrl& url) const {
    project->project().setResult(QFile::encodeName(url.toLocalFile()).toStdString());
}

}  // namespace sorvida::ui::testing
