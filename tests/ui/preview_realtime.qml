// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Sorvida

// Ten seconds of the preview played in real time: every frame that passed
// was shown or counted as dropped, few were dropped, the window never
// stalled, and a frame shown after a seek is the renderer's own. Figures of
// time: run on its own, on an idle machine (label perf, see CMakeLists.txt);
// preview_playback.qml holds what playing must do under any load.
Item {
    id: root
    width: 1200
    height: 1000

    Component {
        id: viewComponent
        MainView { anchors.fill: parent }
    }

    TestCase {
        name: "PreviewRealTime"
        when: windowShown

        function test_playsTenSecondsInStep() {
            const view = createTemporaryObject(viewComponent, root, { project: fixtures.newProject() })
            view.project.pickPhotos(fixtures.photos(8))
            tryVerify(() => !view.project.loading && view.project.photoCount === 8, 20000)
            const player = view.previewPlayer
            tryVerify(() => player.hasVideo && player.resting && player.shownFrameTime() >= 0, 5000)
            // From the first frame: at rest the picture is the first photo's, later on.
            player.seek(0)
            tryVerify(() => player.shownFrameTime() === 0, 5000)
            verify(player.duration > 11)

            player.resetCounters()
            player.playing = true
            tryVerify(() => player.position >= 10, 20000)
            player.playing = false
            const passed = Math.floor(player.position * 30) + 1
            const shown = player.shownFrames, dropped = player.droppedFrames
            console.log("played " + player.position.toFixed(2) + " s: " + shown + " shown, " +
                        dropped + " dropped, longest stall " + player.longestStallMs.toFixed(1) + " ms")
            verify(shown + dropped >= passed - 3 && shown + dropped <= passed,
                   shown + " + " + dropped + " for " + passed)
            verify(dropped <= passed / 10, dropped + " dropped")
            verify(player.longestStallMs < 250, player.longestStallMs + " ms")

            for (const t of [4.2, 0.5, player.duration - 0.4]) {
                player.seek(t)
                tryVerify(() => player.showsRendered(t), 5000, "at " + t)
            }
        }
    }
}
