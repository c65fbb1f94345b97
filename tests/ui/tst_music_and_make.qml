// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Sorvida

// The music, destination and words sections, the make button, the result
// sheet and the settings sheet.
Item {
    id: root
    width: 760
    height: 1000

    Component {
        id: viewComponent
        MainView { anchors.fill: parent }
    }
    Component {
        id: windowComponent
        Main {}
    }

    TestCase {
        name: "MusicAndMake"
        when: windowShown

        function createView() {
            const view = createTemporaryObject(viewComponent, root, { project: fixtures.newProject() })
            verify(view)
            return view
        }
        function child(parentItem, name) {
            const o = findChild(parentItem, name)
            verify(o, "no " + name)
            return o
        }
        function show(view, item) {
            // Scrolls the column so that `item` is on screen.
            const flick = child(view, "scroll").contentItem
            const p = item.mapToItem(flick.contentItem, 0, 0)
            flick.contentY = Math.max(0, Math.min(p.y - 40, flick.contentHeight - flick.height))
            waitForRendering(view)
        }
        function clickItem(view, item) {
            show(view, item)
            mouseClick(item)
        }
        function segment(view, control, name) {
            return child(child(view, control), "segment_" + name)
        }
        function loadPhotos(view, n) {
            const before = view.project.photoCount
            view.project.pickPhotos(fixtures.photos(n))
            tryVerify(() => !view.project.loading && view.project.photoCount === before + n, 10000)
        }

        function test_musicBlockPerMode() {
            const view = createView()
            verify(child(view, "oursBlock").visible)
            verify(!child(view, "mineBlock").visible)

            clickItem(view, segment(view, "musicMode", "My music"))
            compare(view.project.musicMode, "mine")
            verify(child(view, "mineBlock").visible && !child(view, "oursBlock").visible)
            const songButton = child(view, "songButton")
            compare(songButton.text, "Choose a song file")
            verify(!child(child(view, "mineBlock"), "myMusicName").visible)

            view.project.takeSongFile(fixtures.drumSong("Holiday Tune.wav", 100, 5))
            compare(songButton.text, "Choose another song")
            const mineInfo = child(view, "mineBlock")
            compare(child(mineInfo, "myMusicName").text, "Holiday Tune")
            verify(child(mineInfo, "myMusicName").visible)
            compare(child(mineInfo, "tempoLine").text, "Finding the beat…")
            compare(child(mineInfo, "startValue").text, "0 s")

            clickItem(view, segment(view, "musicMode", "From a video"))
            const videoBlock = child(view, "videoBlock")
            verify(videoBlock.visible)
            compare(child(view, "videoButton").text, "Choose another video")
            compare(child(videoBlock, "myMusicName").text, "Holiday Tune")

            clickItem(view, segment(view, "musicMode", "No music"))
            verify(child(view, "noneBlock").visible && !videoBlock.visible)
            compare(child(view, "beatValue").text, "110")
            clickItem(view, segment(view, "musicMode", "From a video"))
            compare(child(videoBlock, "myMusicName").text, "Holiday Tune")  // kept
            clickItem(view, segment(view, "musicMode", "Our music"))
            verify(child(view, "oursBlock").visible)
        }

        function test_slidersMoveInWholeSteps() {
            const view = createView()
            view.project.musicMode = "none"
            const beat = child(view, "beatSlider")
            show(view, beat)
            compare(beat.from, 70)
            compare(beat.to, 150)
            beat.forceActiveFocus()
            keyClick(Qt.Key_Right)
            compare(view.project.noMusicBPM, 111)
            compare(child(view, "beatValue").text, "111")
            for (const x of [0.13, 0.37, 0.61, 0.92]) {
                mouseClick(beat, beat.leftPadding + x * beat.availableWidth, beat.height / 2)
                compare(view.project.noMusicBPM, Math.round(view.project.noMusicBPM))
                verify(view.project.noMusicBPM >= 70 && view.project.noMusicBPM <= 150)
            }

            view.project.musicMode = "mine"
            view.project.takeSongFile(fixtures.drumSong("drums.wav", 100, 42))
            const start = child(child(view, "mineBlock"), "startSlider")
            show(view, start)
            compare(start.from, 0)
            // The slider ends where the song does, once it has been read.
            tryVerify(() => Math.abs(start.to - 42) < 0.05, 10000)
            mouseClick(start, start.leftPadding + 0.3 * start.availableWidth, start.height / 2)
            const s = view.project.musicStart
            compare(s, Math.round(s))
            compare(child(child(view, "mineBlock"), "startValue").text, s + " s")
        }

        function test_songRowsPreviewAndChoose() {
            const view = createView()
            const chosen = child(view, "chosenTrack")
            const first = view.project.chosenTrackID
            compare(chosen.trackID, first)
            verify(child(chosen, "check").visible)
            verify(!child(view, "allSongs").visible)
            compare(view.project.otherTrackRows.count, 2)

            const play = child(chosen, "preview_" + first)
            compare(play.Accessible.name, "Play " + chosen.title)
            clickItem(view, play)
            // Every catalogue entry of the fixtures has a file except "party".
            if (first !== "party") {
                compare(view.project.playingID, first)
                compare(play.Accessible.name, "Stop")
                clickItem(view, play)
                compare(view.project.playingID, "")
            }

            clickItem(view, child(view, "allSongsToggle"))
            verify(child(view, "allSongs").visible)
            const other = view.project.otherTrackRows.data(view.project.otherTrackRows.index(0, 0), 257)
            const list = child(view, "allSongs").children
            const rows = []
            for (let i = 0; i < list.length; ++i) {
                if (list[i].trackID === other) {
                    rows.push(list[i])
                }
            }
            compare(rows.length, 1)
            show(view, rows[0])
            mouseClick(rows[0], rows[0].width - 20, rows[0].height / 2)
            compare(view.project.trackID, other)
            compare(view.project.chosenTrackID, other)
            verify(!child(view, "allSongs").visible)  // the list folds
            compare(child(view, "chosenTrack").trackID, other)
        }

        function test_destinationLineAndMakeButton() {
            const view = createView()
            const line = child(view, "destinationLine")
            compare(line.text, "Tall 9:16 · up to 60 seconds")
            verify(child(view, "destination_whatsappStatus").on)
            const cases = [["feed", "Feed 4:5 · up to 60 seconds"],
                           ["squarePost", "Square 1:1 · up to 60 seconds"],
                           ["youtubeVideo", "Wide 16:9 · up to 600 seconds"],
                           ["save", "Tall 9:16 · up to 300 seconds"]]
            for (const [id, text] of cases) {
                clickItem(view, child(view, "destination_" + id))
                compare(view.project.destination, id)
                compare(line.text, text)
                verify(child(view, "destination_" + id).on)
                verify(!child(view, "destination_whatsappStatus").on)
            }

            const make = child(view, "makeButton")
            verify(!make.enabled)  // no photos
            view.project.musicMode = "none"
            view.project.noMusicBPM = 70
            view.project.destination = "whatsappStatus"
            loadPhotos(view, 70)
            verify(!make.enabled)  // too many for a minute
            verify(child(view, "summary").text.startsWith("Too many photos for WhatsApp Status"))
            view.project.destination = "youtubeVideo"
            verify(make.enabled)
        }

        function test_wordsAreStoredAsTyped() {
            const view = createView()
            const title = child(view, "titleField")
            compare(title.placeholderText, "Title, e.g. Happy Birthday Zelvi")
            compare(child(view, "endLineField").placeholderText, "End line, e.g. With love")
            compare(child(view, "watermarkField").placeholderText, "Your name or @handle on every frame (optional)")
            show(view, title)
            mouseClick(title)
            keyClick(Qt.Key_Space)
            keySequence("h,i")
            keyClick(Qt.Key_Space)
            compare(view.project.title, " hi ")
        }

        function test_resultSheetOpensOncePerResultAndClearsIt() {
            const view = createView()
            const sheet = child(view, "resultSheet")
            view.project.destination = "feed"
            fixtures.setResult(view.project, fixtures.file("video-one.mp4"))
            tryVerify(() => sheet.opened)
            compare(sheet.aspect, 0.8)
            compare(child(sheet.contentItem, "tip").text, view.project.destinationTip)
            mouseClick(child(sheet.contentItem, "doneButton"))
            tryVerify(() => !sheet.visible)
            verify(!view.project.hasResult)
            wait(50)
            verify(!sheet.visible)

            view.project.destination = "youtubeVideo"
            fixtures.setResult(view.project, fixtures.file("video-two.mp4"))
            tryVerify(() => sheet.opened)
            compare(sheet.aspect, 1920 / 1080)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !sheet.visible)
            verify(!view.project.hasResult)
        }

        function test_cancelStopsTheMakeAndKeepsEverything() {
            const view = createView()
            loadPhotos(view, 3)
            view.project.title = "Kept"
            const overlay = child(view, "makingOverlay")
            view.project.make()
            tryVerify(() => overlay.opened)
            mouseClick(child(overlay.contentItem, "cancelMakeButton"))
            tryVerify(() => !view.project.making, 20000)
            tryVerify(() => !overlay.visible)
            verify(!view.project.hasResult)
            verify(!view.project.hasError, view.project.error)
            compare(view.project.photoCount, 3)
            compare(view.project.title, "Kept")
            verify(view.project.canMake)
        }

        // Closing a window with photos asks first; Cancel keeps it, Close
        // closes it. A window with nothing in it closes at once.
        function test_closingAsksWhenWorkWouldBeLost() {
            const empty = createTemporaryObject(windowComponent, root)
            empty.show()
            tryVerify(() => empty.visible)
            empty.close()
            tryVerify(() => !empty.visible)

            const w = createTemporaryObject(windowComponent, root)
            w.show()
            tryVerify(() => w.visible)
            w.project.pickPhotos(fixtures.photos(2))
            tryVerify(() => w.project.photoCount === 2, 10000)
            const question = child(w.contentItem, "closeQuestion")
            w.close()
            tryVerify(() => question.opened)
            verify(w.visible)
            compare(child(question.contentItem, "questionTitle").text, "Close without making the video?")
            const detail = child(question.contentItem, "questionDetail")
            compare(detail.text, "The 2 photos you picked and what you chose for them will not be kept.")
            mouseClick(child(question.contentItem, "keepButton"))
            tryVerify(() => !question.visible)
            verify(w.visible)
            compare(w.project.photoCount, 2)

            // One photo is "the photo", as English says it.
            w.project.removePhoto(1)
            w.close()
            tryVerify(() => question.opened)
            compare(detail.text, "The photo you picked and what you chose for it will not be kept.")
            mouseClick(child(question.contentItem, "keepButton"))
            tryVerify(() => !question.visible)

            w.close()
            tryVerify(() => question.opened)
            mouseClick(child(question.contentItem, "closeButton"))
            tryVerify(() => !w.visible)
        }

        // The sheet plays the file itself, once: a video red for half a
        // second, then blue, ends on blue; going back shows red again.
        function test_resultSheetPlaysTheVideoOnce() {
            const view = createView()
            const sheet = child(view, "resultSheet")
            view.project.destination = "squarePost"
            const movie = fixtures.movie("red-then-blue.mp4", ["red", "blue"], 0.5)
            verify(movie.toString() !== "")
            fixtures.setResult(view.project, movie)
            tryVerify(() => sheet.opened)
            const player = child(sheet, "player")
            const picture = child(sheet.contentItem, "videoPicture")
            function shows(r, g, b) {
                // The sheet is on the window's overlay: the window is grabbed.
                const image = grabImage(root)
                const p = picture.mapToItem(root, picture.width / 2, picture.height / 3)
                return Math.abs(image.red(p.x, p.y) - r) < 24 && Math.abs(image.green(p.x, p.y) - g) < 24
                    && Math.abs(image.blue(p.x, p.y) - b) < 24
            }

            tryVerify(() => !player.playing && player.position > 0, 10000)
            fuzzyCompare(player.duration, 1, 0.05)
            compare(player.position, player.duration)
            verify(shows(0, 0, 255), "the last picture is blue")
            player.seek(0.25)
            tryVerify(() => shows(255, 0, 0), 5000, "the picture at 0.25 s is red")
            verify(!player.playing)
        }

        // A video made here rests on its first photo in the sheet, when it
        // has played to its end and before it plays; the file itself still
        // starts in black.
        function test_resultRestsOnTheFirstPhoto() {
            const view = createView()
            const sheet = child(view, "resultSheet")
            view.project.destination = "squarePost"
            view.project.pace = 0.5
            view.project.musicMode = "none"
            view.project.pickEffect("none")
            loadPhotos(view, 2)
            view.project.make()
            tryVerify(() => sheet.opened, 60000)
            const player = child(sheet, "player")
            const picture = child(sheet.contentItem, "videoPicture")
            const rest = view.project.resultRestingTime
            verify(rest > 0.25, "rests at " + rest)
            compare(player.restingTime, rest)
            function colour() {
                const image = grabImage(root)
                const p = picture.mapToItem(root, picture.width / 2, picture.height / 3)
                return [image.red(p.x, p.y), image.green(p.x, p.y), image.blue(p.x, p.y)]
            }
            function near(c, r, g, b) {
                return Math.abs(c[0] - r) < 30 && Math.abs(c[1] - g) < 30 && Math.abs(c[2] - b) < 30
            }

            // Played once to the end: the play head there, the first photo
            // (the fixtures' first: hue 0, saturation 200, value 220) shown.
            tryVerify(() => !player.playing && player.duration > 0 && player.position === player.duration, 20000)
            verify(rest < player.duration / 2, "rests at " + rest + " of " + player.duration)
            verify(player.resting)
            tryVerify(() => near(colour(), 220, 47, 47), 5000, "at the end: " + colour())
            // The video is as made: it starts in black.
            player.seek(0)
            verify(!player.resting)
            tryVerify(() => near(colour(), 0, 0, 0), 5000, "at 0: " + colour())
            // Playing from rest starts at the beginning.
            player.seek(player.duration)
            player.play()
            tryVerify(() => player.playing && player.position < player.duration / 2, 5000)
            player.pause()
            // Before it plays: the same file given again, not played.
            const url = sheet.url
            player.source = ""
            player.source = url
            verify(player.resting && !player.playing)
            tryVerify(() => near(colour(), 220, 47, 47), 5000, "before playing: " + colour())
            compare(player.position, 0)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !sheet.visible)
        }

        function test_settingsOpenAndClose() {
            const view = createView()
            const sheet = child(view, "settingsSheet")
            view.showSettings = true
            tryVerify(() => sheet.opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !sheet.visible)
            compare(view.showSettings, false)
            view.showSettings = true
            tryVerify(() => sheet.opened)
            mouseClick(child(sheet.contentItem, "closeSettings"))
            tryVerify(() => !sheet.visible)
            compare(view.showSettings, false)
        }
    }
}
