// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Sorvida

// The preview: beside the column in a wide window, a sheet in a narrow one;
// the keys, the strip, and live edits that keep the place.
Item {
    id: root
    width: 1200
    height: 1000

    Component {
        id: viewComponent
        MainView { anchors.fill: parent }
    }

    TestCase {
        name: "Preview"
        when: windowShown

        function createView() {
            root.width = 1200
            const view = createTemporaryObject(viewComponent, root, { project: fixtures.newProject() })
            verify(view)
            return view
        }
        function child(parentItem, name) {
            const o = findChild(parentItem, name)
            verify(o, "no " + name)
            return o
        }
        function loadPhotos(view, n) {
            view.project.pickPhotos(fixtures.photos(n))
            tryVerify(() => !view.project.loading && view.project.photoCount === n, 10000)
        }

        // The colour at the middle of the preview's picture, as the window shows it.
        function middleColour(view) {
            const picture = child(view, "previewPicture")
            const image = grabImage(view)
            const p = picture.mapToItem(view, picture.width / 2, picture.height / 2)
            return [image.red(p.x, p.y), image.green(p.x, p.y), image.blue(p.x, p.y)]
        }
        function near(colour, r, g, b) {
            return Math.abs(colour[0] - r) < 30 && Math.abs(colour[1] - g) < 30 && Math.abs(colour[2] - b) < 30
        }

        // Before it plays and once it has played to the end, the preview
        // shows the first photo whole, after the fade in; a moment sought to
        // shows as it is, the video's black start included.
        function test_restsOnTheFirstPhoto() {
            const view = createView()
            view.project.pickEffect("none")
            loadPhotos(view, 3)
            const player = view.previewPlayer
            tryVerify(() => player.hasVideo && player.resting)
            const rest = player.restingTime()
            // After the fade in, on the first of three photos of equal hold.
            verify(rest > 0.25 && rest < (player.duration - 1) / 3, "rests at " + rest)
            tryVerify(() => player.showsRendered(rest), 5000)
            compare(player.position, 0)
            compare(player.timeText.indexOf("0:00 / "), 0)
            // The first photo of the fixtures: hue 0, saturation 200, value 220.
            tryVerify(() => near(middleColour(view), 220, 47, 47), 2000,
                      "at rest: " + middleColour(view))

            player.seek(0)
            verify(!player.resting)
            tryVerify(() => player.showsRendered(0), 5000)
            tryVerify(() => near(middleColour(view), 0, 0, 0), 2000, "frame 0: " + middleColour(view))

            player.seek(player.duration - 0.3)
            player.playing = true
            tryVerify(() => !player.playing, 5000)
            verify(player.resting)
            compare(player.position, player.duration)
            tryVerify(() => player.showsRendered(rest), 5000)
            tryVerify(() => near(middleColour(view), 220, 47, 47), 2000, "at the end: " + middleColour(view))

            // Playing from rest starts at the beginning.
            player.playing = true
            verify(player.position < 0.5)
            player.playing = false
            verify(!player.resting)
        }

        function test_paneWhenWideSheetWhenNarrow() {
            const view = createView()
            const player = view.previewPlayer
            verify(child(view, "previewSide").visible)
            verify(!child(view, "previewButton").visible)
            verify(player.active)
            verify(!player.hasVideo)

            loadPhotos(view, 3)
            tryVerify(() => player.hasVideo && player.shownFrameTime() >= 0, 5000)

            root.width = 800
            verify(!child(view, "previewSide").visible)
            tryVerify(() => !player.active)
            const button = child(view, "previewButton")
            verify(button.visible && button.enabled)
            const flick = child(view, "scroll").contentItem
            flick.contentY = flick.contentHeight - flick.height
            waitForRendering(view)
            mouseClick(button)
            const sheet = child(view, "previewSheet")
            tryVerify(() => sheet.opened)
            verify(player.active)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !sheet.visible)
            verify(!player.active)
        }

        function test_keysAndStripSeek() {
            const view = createView()
            loadPhotos(view, 3)
            const player = view.previewPlayer
            tryVerify(() => player.hasVideo)
            const pane = child(view, "previewPane")
            pane.forceActiveFocus()

            keyClick(Qt.Key_Right)
            fuzzyCompare(player.position, player.beat, 1e-6)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Left)
            fuzzyCompare(player.position, player.beat, 1e-6)
            tryVerify(() => player.showsRendered(player.beat), 5000)

            // Halfway along the strip is halfway through the video.
            const strip = child(view, "beatStrip")
            mouseClick(strip, strip.width / 2, strip.height / 2)
            fuzzyCompare(player.position, player.duration / 2, player.duration / strip.width)
            verify(!player.playing)

            pane.forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(player.playing)
            keyClick(Qt.Key_Space)
            verify(!player.playing)
        }

        // The focus rings of the picture and the beat strip show for the
        // keyboard, not after a click, as a button's does.
        function test_focusRingsShowForTheKeyboardOnly() {
            const view = createView()
            loadPhotos(view, 3)
            const player = view.previewPlayer
            tryVerify(() => player.hasVideo)
            const pane = child(view, "previewPane")
            const strip = child(view, "beatStrip")
            const pictureRing = child(view, "pictureFocusRing")
            const stripRing = child(view, "stripFocusRing")

            mouseClick(strip, strip.width / 2, strip.height / 2)
            verify(strip.activeFocus)
            verify(!stripRing.visible)
            verify(!pictureRing.visible, "the strip's focus is no ring around the picture")

            const frame = child(view, "previewFrame")
            strip.focus = false
            mouseClick(frame)
            verify(pane.activeFocus)
            verify(!pictureRing.visible)
            mouseClick(frame)  // pauses again

            // From the picture, Tab goes on to Play and then the strip.
            keyClick(Qt.Key_Tab)
            verify(child(view, "playButton").activeFocus)
            verify(!pictureRing.visible, "Play has the focus, not the picture")
            keyClick(Qt.Key_Tab)
            verify(strip.activeFocus)
            verify(stripRing.visible)
            // Reached with Tab from the column before it, the picture shows its ring.
            child(view, "makeButton").forceActiveFocus()
            strip.focus = false
            keyClick(Qt.Key_Tab)
            verify(pane.activeFocus && pane.Window.activeFocusItem === pane)
            verify(pictureRing.visible)
            verify(!stripRing.visible)
        }

        // The clock's length and its reading at the end are the status line's seconds.
        function test_theClockAgreesWithTheStatusLine() {
            const view = createView()
            loadPhotos(view, 3)
            const player = view.previewPlayer
            tryVerify(() => player.hasVideo)
            const seconds = Number(/· (\d+) seconds$/.exec(view.project.summary)[1])
            const clock = "0:" + String(seconds).padStart(2, "0")
            player.seek(player.duration)
            compare(player.timeText, clock + " / " + clock)
        }

        function test_anEditShowsAtOnceAndKeepsThePhoto() {
            const view = createView()
            loadPhotos(view, 4)
            const player = view.previewPlayer
            tryVerify(() => player.hasVideo)
            const before = player.duration
            // Four photos of `hold` seconds each and a last second.
            const hold = (before - 1) / 4
            const second = 1.5 * hold  // the middle of the second photo
            player.seek(second)
            tryVerify(() => player.showsRendered(second), 5000)

            view.project.title = "Our trip"
            compare(player.duration, before)
            tryVerify(() => player.showsRendered(player.position), 2000)
            fuzzyCompare(player.position, second, 1 / 30)

            view.project.pace = 2  // slower: every photo holds longer
            tryVerify(() => player.duration > before)
            const longer = (player.duration - 1) / 4
            fuzzyCompare(player.position, longer + 0.5 * hold, 1 / 30)
            tryVerify(() => player.showsRendered(player.position), 2000)

            view.project.clearPhotos()
            tryVerify(() => !player.hasVideo)
        }
    }
}
