// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Sorvida

// The preview played, on a machine as busy as it may be: the frames shown
// go forward in time and are the renderer's own, every frame counted was
// due, and a seek shows the frame at the new moment. No figure of time here
// (how many frames were dropped, how long the window stalled): those are
// preview_realtime.qml's, run on an idle machine.
Item {
    id: root
    width: 1200
    height: 1000

    Component {
        id: viewComponent
        MainView { anchors.fill: parent }
    }

    TestCase {
        name: "PreviewPlayback"
        when: windowShown

        function test_playsForwardAndSeeks() {
            const view = createTemporaryObject(viewComponent, root, { project: fixtures.newProject() })
            view.project.pickPhotos(fixtures.photos(8))
            tryVerify(() => !view.project.loading && view.project.photoCount === 8, 60000)
            const player = view.previewPlayer
            tryVerify(() => player.hasVideo && player.resting && player.shownFrameTime() >= 0, 60000)
            // From the first frame: at rest the picture is the first photo's, later on.
            player.seek(0)
            tryVerify(() => player.shownFrameTime() === 0, 60000)

            player.resetCounters()
            player.playing = true
            let last = 0, ordered = true, moves = 0
            tryVerify(() => {
                const t = player.shownFrameTime()
                ordered = ordered && t >= last
                moves += t > last ? 1 : 0
                last = t
                return moves >= 5 || player.position >= player.duration - 0.5
            }, 120000, "the shown frame moves on")
            player.playing = false
            verify(ordered, "frames shown in the order of their times")
            verify(moves >= 2, moves + " moves")
            const passed = Math.floor(player.position * 30) + 1
            verify(player.shownFrames >= 2, player.shownFrames + " shown")
            verify(player.shownFrames + player.droppedFrames <= passed,
                   player.shownFrames + " + " + player.droppedFrames + " for " + passed)
            // Paused, it shows the renderer's frame for where it stands.
            tryVerify(() => player.showsRendered(player.shownFrameTime()), 60000)

            for (const t of [4.2, 0.5, player.duration - 0.4]) {
                player.seek(t)
                tryVerify(() => player.showsRendered(t), 60000, "at " + t)
            }
        }
    }
}
