// SPDX-License-Identifier: GPL-3.0-or-later
// The live preview in the window, as a user meets it: the main screen in a
// wide window with the given photos.
//
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/preview_bench [--seconds S] PHOTO...
//
// Prints, one line each:
//   first frame   from the photos being in to the first frame shown (nothing
//                 prepared yet), and from play pressed at a new place
//   edit          from a change of the words to the preview showing it,
//                 median and worst of ten (paused, so it is the edit alone)
//   playback      S seconds (60 unless told) at the video's 30 fps: frames
//                 shown and dropped, and the longest gap between two of the
//                 player's ticks (a stalled GUI thread)
// Runs on whatever platform Qt picks (the offscreen one when no display).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "base/dispatch.h"
#include "media/process.h"
#include "ui/app_windows.h"
#include "ui/interface_font.h"
#include "ui/preview_player.h"
#include "ui/project_adapter.h"

Q_IMPORT_QML_PLUGIN(SorvidaPlugin)

namespace {

using sorvida::ui::PreviewPlayer;
using sorvida::ui::ProjectAdapter;

// Runs the event loop until `done` holds or `limitMs` passed; the
// milliseconds it took, or −1 on the limit.
double waitFor(const std::function<bool()>& done, int limitMs = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs) return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Milliseconds from `act` to the next frame the player shows.
double untilNextFrame(PreviewPlayer& player, const std::function<void()>& act) {
    bool shown = false;
    const auto c = QObject::connect(&player, &PreviewPlayer::frameChanged, [&] { shown = true; });
    QElapsedTimer clock;
    clock.start();
    act();
    const bool ok = waitFor([&] { return shown; }) >= 0;
    QObject::disconnect(c);
    return ok ? static_cast<double>(clock.nsecsElapsed()) / 1e6 : -1;
}

}  // namespace

int main(int argc, char** argv) {
    sorvida::initProcess({.cleanUpOnSignals = false});
    QGuiApplication app(argc, argv);
    sorvida::ProgramWorkers workers;
    sorvida::ui::useInterfaceFont();

    double seconds = 60;
    QList<QUrl> photos;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == "--seconds" && i + 1 < args.size()) {
            seconds = args[++i].toDouble();
        } else {
            photos << QUrl::fromLocalFile(args[i]);
        }
    }
    if (photos.isEmpty()) {
        std::fprintf(stderr, "usage: preview_bench [--seconds S] PHOTO...\n");
        return 2;
    }

    QQuickView view;
    sorvida::ui::AppWindows::prepareEngine(*view.engine());
    view.resize(1400, 1100);
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nimport Sorvida\nMainView { project: Project {} }", QUrl());
    auto* main = qobject_cast<QQuickItem*>(component.create());
    if (!main) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    main->setParent(&view);
    main->setParentItem(view.contentItem());
    main->setSize(QSizeF(1400, 1100));
    view.show();

    auto* project = qvariant_cast<ProjectAdapter*>(main->property("project"));
    auto* player = qvariant_cast<PreviewPlayer*>(main->property("previewPlayer"));
    if (!project || !player) {
        std::fprintf(stderr, "the main screen has no project or preview\n");
        return 1;
    }
    // The slower pace where a video may be long: over a minute from 20 photos.
    project->setDestination(QStringLiteral("save"));
    project->pickStyle(QStringLiteral("happy"));
    project->setPace(2);

    // From the photos being in to the first frame: the preview's start.
    project->pickPhotos(photos);
    if (waitFor([&] { return !project->loading() && project->photoCount() == photos.size(); },
                120000) < 0) {
        std::fprintf(stderr, "the photos did not load\n");
        return 1;
    }
    QElapsedTimer sinceIn;
    sinceIn.start();
    waitFor([&] { return player->shownFrameTime() >= 0; });
    const double cold = static_cast<double>(sinceIn.nsecsElapsed()) / 1e6;
    // Play pressed at a place whose photo has not been prepared.
    player->seek(player->duration() * 0.6);
    const double play = untilNextFrame(*player, [&] { player->setPlaying(true); });
    player->setPlaying(false);
    waitFor([] { return false; }, 300);
    const double warm = untilNextFrame(*player, [&] { player->setPlaying(true); });
    player->setPlaying(false);
    std::printf(
        "first frame: %.0f ms after the photos are in; play pressed at a new place "
        "%.0f ms, at a prepared one %.0f ms (video %.1f s, %lld photos, %d fps)\n",
        cold, play, warm, player->duration(), static_cast<long long>(photos.size()), 30);

    std::vector<double> edits;
    for (int i = 0; i < 10; ++i) {
        player->seek(player->duration() * (0.1 + 0.08 * i));
        waitFor([&] { return player->showsRendered(player->position()); });
        edits.push_back(
            untilNextFrame(*player, [&] { project->setTitle(QStringLiteral("Edit %1").arg(i)); }));
    }
    std::sort(edits.begin(), edits.end());
    std::printf("edit to preview updated: median %.0f ms, worst %.0f ms (10 title edits)\n",
                edits[edits.size() / 2], edits.back());

    player->seek(0);
    waitFor([&] { return player->shownFrameTime() == 0; });
    player->resetCounters();
    player->setPlaying(true);
    const double limit = std::min(seconds, player->duration() - 0.5);
    bool heard = false;  // whether the sound was the clock at some point
    waitFor(
        [&] {
            heard = heard || player->audioClock();
            return player->position() >= limit || !player->playing();
        },
        static_cast<int>(limit * 1000) + 20000);
    const double played = player->position();
    player->setPlaying(false);
    std::printf(
        "playback: %.1f s, %d frames shown, %d dropped (%.2f per 10 s), longest GUI "
        "stall %.1f ms, clock: %s\n",
        played, player->shownFrames(), player->droppedFrames(),
        played > 0 ? 10.0 * player->droppedFrames() / played : 0.0, player->longestStallMs(),
        heard ? "the sound's" : "a timer (no sound)");
    return 0;
}
