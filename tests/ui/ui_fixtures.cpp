// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui_fixtures.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QQmlEngine>
#include <QUuid>
#include <cmath>
#include <cstring>
#include <vector>

#include "movie/encoder.h"
#include "support/audio_fixtures.h"

namespace sorvida::ui::testing {

namespace {

// Flat pictures, each colour for a stretch of frames in turn.
class FlatFrames final : public FrameSource {
  public:
    FlatFrames(const QStringList& colours, int framesEach) : framesEach_(framesEach) {
        for (const QString& name : colours) {
            // BT.709, limited range, as the encoder expects.
            const QColor c(name);
            // Both chroma values depend on y, so luma is worked out first. Red gives y = 0.2126,
            // which becomes Y 63, U 102 and V 240.
            const double r = c.redF(), g = c.greenF(), b = c.blueF();
            const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
            auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(v)); };
            yuv_.push_back({byte(16 + 219 * y), byte(128 + 224 * (b - y) / 1.8556),
                            byte(128 + 224 * (r - y) / 1.5748)});
        }
    }
    void frameYuv(int n, const YuvPlanes& out) override {
        // Each colour holds for framesEach_ frames and the last one for whatever follows: with 15
        // frames each and two colours, frames 0 to 14 show the first and frame 15 onwards the
        // second. Needs at least one colour and a non-zero framesEach_, both of which
        // Fixtures::movie ensures.
        const Yuv& c = yuv_[std::min<std::size_t>(n / framesEach_, yuv_.size() - 1)];
        for (int row = 0; row < out.height; ++row) {
            // Rows are addressed by stride but filled only to the width, so padding at the end of
            // a row is left alone.
            std::memset(out.y + static_cast<std::ptrdiff_t>(row) * out.strideY, c.y,
                        static_cast<std::size_t>(out.width));
        }
        // Chroma planes are half size, rounded up so that an odd last row or column still gets its
        // colour: 96 gives 48, 97 gives 49.
        for (int row = 0; row < (out.height + 1) / 2; ++row) {
            std::memset(out.u + static_cast<std::ptrdiff_t>(row) * out.strideU, c.u,
                        static_cast<std::size_t>((out.width + 1) / 2));
            std::memset(out.v + static_cast<std::ptrdiff_t>(row) * out.strideV, c.v,
                        static_cast<std::size_t>((out.width + 1) / 2));
        }
    }
    PixelSize frameSize(const RenderJob&) const override { return {96, 96}; }

  private:
    struct Yuv {
        std::uint8_t y, u, v;
    };
    std::vector<Yuv> yuv_;
    int framesEach_;
};

}  // namespace

QDir scratchFolder() {
    QString root = qEnvironmentVariable("SORVIDA_TEST_TMP");
    if (root.isEmpty()) {
        root = QDir::tempPath() + QStringLiteral("/sorvida-ui-tests");
    }
    QDir dir(root + QStringLiteral("/ui"));
    // Creates missing parents too, and does nothing when the folder exists. Files from earlier
    // calls stay, so fixtures that take a fixed name overwrite their predecessor.
    dir.mkpath(QStringLiteral("."));
    return dir;
}

QList<QUrl> makePhotos(int count) {
    QList<QUrl> urls;
    const QDir dir = scratchFolder();
    for (int i = 0; i < count; ++i) {
        QImage image(24, 32, QImage::Format_RGB32);
        // 37 shares no factor with 360, so hues repeat only after 360 photos; photo 10 has hue 370
        // % 360 = 10.
        image.fill(QColor::fromHsv((i * 37) % 360, 200, 220));
        // The UUID keeps later calls from overwriting photos whose URLs a test still holds.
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
        // Must match the names testBundle() writes under bundle/Music, or the songs meant to have
        // files would lose them.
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
    // The project has no parent to delete it, so the QML engine's garbage collector is made its
    // owner.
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

QUrl Fixtures::drumSong(const QString& name, double bpm, double seconds) const {
    const QString path = scratchFolder().filePath(name);
    test::writeWav(QFile::encodeName(path).toStdString(), test::drumSong(bpm, 0.1, seconds), 22050,
                   1);
    return QUrl::fromLocalFile(path);
}

QUrl Fixtures::movie(const QString& name, const QStringList& colours, double secondsEach) const {
    // FlatFrames cannot pick a frame from an empty list of colours.
    if (colours.isEmpty()) {
        return {};
    }
    RenderJob job;
    // One segment spans the whole movie; the colour changes come from FlatFrames, not from the
    // timeline. Two colours of 0.5 s make a segment of 1 s.
    Segment only;
    only.duration = secondsEach * static_cast<double>(colours.size());
    job.timeline.segments = {only};
    job.timeline.duration = only.duration;
    job.timeline.photosUsed = 1;
    job.music = MusicChoice::none(120);
    job.shape = Shape::square;
    job.fps = 30;
    // At least one frame per colour, because FlatFrames divides by this number: 0.5 s gives 15
    // frames, while 0.01 s would round to 0.
    FlatFrames frames(colours, std::max(1, static_cast<int>(std::lround(secondsEach * job.fps))));
    const QString path = scratchFolder().filePath(name);
    if (!encodeMovie(job, frames, QFile::encodeName(path).toStdString(), [](double) {})) {
        return {};
    }
    return QUrl::fromLocalFile(path);
}

void Fixtures::setResult(ProjectAdapter* project, const QUrl& url) const {
    project->project().setResult(QFile::encodeName(url.toLocalFile()).toStdString());
}

}  // namespace sorvida::ui::testing
