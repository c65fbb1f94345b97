// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Sorvida

// The main screen as a desktop window: it fits every width from the
// minimum up, the keyboard reaches everything in screen order and sees
// where it is, and the overlay and sheets keep and give back the focus.
Item {
    id: root
    width: 760
    height: 900

    Component {
        id: viewComponent
        MainView { anchors.fill: parent }
    }

    Component {
        id: menuComponent
        Menu {
            delegate: MenuRow {}
            Action { text: "&New Window"; shortcut: StandardKey.New }
            Action { text: "&Settings…"; shortcut: "Ctrl+," }
            Action { text: "Plain" }
        }
    }

    TestCase {
        name: "Desktop"
        when: windowShown

        function init() {
            root.width = 760
            root.height = 900
        }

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
        function loadPhotos(view, n) {
            const before = view.project.photoCount
            view.takePhotos(fixtures.photos(n))
            tryVerify(() => !view.project.loading && view.project.photoCount > before, 20000)
            waitForRendering(view)
        }
        function isText(item) {
            return item.truncated !== undefined && item.elide !== undefined && item.contentWidth !== undefined
        }
        // The nearest item above `item` that clips what it holds.
        function clipOf(item) {
            let p = item.parent
            while (p && !p.clip) {
                p = p.parent
            }
            return p
        }
        // Whether `inner` lies whole inside `outer`.
        function liesInside(inner, outer) {
            const r = inner.mapToItem(outer, 0, 0)
            return r.x >= 0 && r.y >= 0 && r.x + inner.width <= outer.width && r.y + inner.height <= outer.height
        }
        function isList(item) {
            return item.orientation !== undefined && item.contentX !== undefined && item.currentIndex !== undefined
        }
        // Every visible item under `item`, but not the delegates inside
        // scrolling lists (the lists themselves are checked).
        function visibleItems(item, out) {
            for (let i = 0; i < item.children.length; ++i) {
                const c = item.children[i]
                if (!c.visible || c.opacity === 0) {
                    continue
                }
                out.push(c)
                if (!isList(c)) {
                    visibleItems(c, out)
                }
            }
            return out
        }
        // The focus rings showing under `item`, however deep.
        function shownRings(item, out) {
            for (let i = 0; i < item.children.length; ++i) {
                const c = item.children[i]
                if (!c.visible) {
                    continue
                }
                if (c.objectName === "focusRing") {
                    out.push(c)
                }
                shownRings(c, out)
            }
            return out
        }
        // What lies outside the window or is cut, as readable lines.
        function layoutFaults(view) {
            const faults = []
            for (const item of visibleItems(view, [])) {
                if (item.width <= 0 || item.height <= 0) {
                    continue
                }
                const p = item.mapToItem(root, 0, 0)
                const name = item.objectName || (isText(item) ? "text \"" + item.text + "\"" : String(item))
                if (p.x < -0.5 || p.x + item.width > root.width + 0.5) {
                    faults.push(name + " spans " + Math.round(p.x) + "…" + Math.round(p.x + item.width))
                }
                if (isText(item)) {
                    if (item.truncated) {
                        faults.push(name + " is cut short")
                    } else if (item.contentWidth > item.width + 1) {
                        faults.push(name + " overflows its " + Math.round(item.width) + " px")
                    }
                }
            }
            return faults
        }

        function test_layoutFitsTheWindow_data() {
            const rows = []
            for (const w of [560, 640, 720, 1280, 2560]) {
                for (const mode of ["ours", "mine", "none"]) {
                    rows.push({ tag: w + " " + mode, width: w, mode: mode })
                }
            }
            return rows
        }
        // Made wide and then brought to the width, as a window is resized:
        // nothing may keep the size it had.
        function test_layoutFitsTheWindow(data) {
            root.width = 1280
            root.height = 700
            const view = createView()
            loadPhotos(view, 12)
            view.project.musicMode = data.mode
            if (data.mode === "mine") {
                view.project.takeSongFile(fixtures.drumSong("A Rather Long Song Name For A Narrow Window.wav", 100, 5))
            }
            view.project.title = "Happy Birthday"
            waitForRendering(view)
            root.width = data.width
            waitForRendering(view)

            compare(layoutFaults(view), [])
            const column = child(view, "column")
            // From 1100 wide the preview takes its side of the window.
            const side = child(view, "previewSide")
            compare(side.visible, data.width >= 1100)
            const beside = side.visible ? side.width : 0
            compare(column.width, Math.min(720, data.width - beside - 40))
            // Destination columns of at least 150, 8 apart, as many as fit.
            compare(child(view, "destinationGrid").columns, Math.floor((column.width + 8) / 158))
        }

        function test_rowsScrollWithEdgeFades() {
            root.width = 560
            const view = createView()
            const row = child(view, "styleRow")
            const list = child(row, "chipList")
            verify(list.contentWidth > list.width)
            verify(!child(row, "fadeBefore").visible)
            tryVerify(() => child(row, "fadeAfter").visible)
            mouseClick(child(row, "scrollOn"))
            tryVerify(() => child(row, "fadeBefore").visible)
            wait(400)  // the scroll's animation ends
            list.positionViewAtEnd()
            tryVerify(() => !child(row, "fadeAfter").visible)
        }

        // Tab from the first control to the last: each stop lies after the
        // one before on the screen, is scrolled into view and shows its ring
        // whole, inside whatever clips it.
        function test_tabFollowsTheScreenAndShowsWhereItIs() {
            root.width = 560
            root.height = 700
            const view = createView()
            loadPhotos(view, 12)
            const scroll = child(view, "scroll")
            const flick = scroll.contentItem
            const first = child(view, "pickButton")
            first.forceActiveFocus(Qt.TabFocusReason)
            const seen = []
            let last = null
            for (let i = 0; i < 80; ++i) {
                const item = view.Window.activeFocusItem
                verify(item, "nothing has the focus after " + seen.join(", "))
                if (i > 0 && item === first) {
                    break
                }
                // Where it is on the page; a chip by its place in its row,
                // however far the row has scrolled.
                const column = child(view, "column")
                const list = item.ListView.view
                let p = item.mapToItem(column, 0, 0)
                if (list) {
                    const lp = list.mapToItem(column, 0, 0)
                    p = { x: lp.x + item.x, y: lp.y }
                }
                const name = item.objectName || (item.photoID !== undefined ? "photo" : String(item))
                if (last) {
                    verify(p.y > last.y + 1 || (Math.abs(p.y - last.y) <= 1 && p.x > last.x),
                           name + " at " + Math.round(p.x) + "," + Math.round(p.y) +
                           " comes after " + last.name + " at " + Math.round(last.x) + "," + Math.round(last.y))
                }
                last = { x: p.x, y: p.y, name: name }
                seen.push(name)

                // On the page's screen.
                const onPage = item.mapToItem(scroll, 0, 0)
                verify(onPage.y >= 0 && onPage.y + item.height <= scroll.height, name + " is off the page")
                // A chip or photo: whole inside its row's clip, ring and all.
                const ring = findChild(item, "focusRing")
                if (list) {
                    verify(ring && ring.visible, name + " shows no ring")
                    verify(liesInside(ring, clipOf(ring)), name + "'s ring is cut by its row")
                }
                // One ring at a time: none is left behind where the focus was.
                verify(shownRings(view, []).length <= 1, "more than one ring shows at " + name)
                keyClick(Qt.Key_Tab)
            }
            compare(seen[1], "photo")
            verify(seen.indexOf("chip_default") > 0)
            verify(seen.indexOf("makeButton") === -1 || seen.indexOf("makeButton") === seen.length - 1)
            verify(seen.indexOf("watermarkField") > seen.indexOf("destination_save"))
        }

        function test_selectedChipShowsItsRing() {
            const view = createView()
            const auto = child(view, "chip_default")
            verify(auto.on)
            auto.forceActiveFocus(Qt.TabFocusReason)
            const ring = child(auto, "focusRing")
            verify(ring.visible)
            // Outside the gradient, over the window, and whole inside the row's clip.
            verify(ring.x < 0 && ring.y < 0 && ring.width > auto.width)
            verify(liesInside(ring, clipOf(ring)))
            compare(String(ring.border.color), String(Brand.focusRing))
            verify(String(ring.border.color) !== String(Brand.accent))
        }

        function test_overlayKeepsTheKeyboard() {
            const view = createView()
            const title = child(view, "titleField")
            title.forceActiveFocus()
            const overlay = child(view, "makingOverlay")
            overlay.making = true
            tryVerify(() => overlay.opened)
            const cancel = child(overlay.contentItem, "cancelMakeButton")
            tryVerify(() => cancel.activeFocus)
            const destination = view.project.destination
            for (const [key, modifiers] of [[Qt.Key_Tab, 0], [Qt.Key_Backtab, Qt.ShiftModifier],
                                            [Qt.Key_Tab, Qt.ShiftModifier], [Qt.Key_A, 0],
                                            [Qt.Key_Down, 0]]) {
                keyClick(key, modifiers)
                verify(cancel.activeFocus, "key " + key + " took the focus away")
            }
            compare(view.project.title, "")
            compare(view.project.destination, destination)
            verify(!overlay.cancelling)
            keyClick(Qt.Key_Escape)
            verify(overlay.cancelling, "Esc cancels")
            verify(!cancel.enabled)
            overlay.making = false
            tryVerify(() => !overlay.visible)
            tryVerify(() => title.activeFocus)
        }

        function test_photoMenuAndSheetsGiveTheFocusBack() {
            const view = createView()
            loadPhotos(view, 3)
            const strip = child(view, "strip")
            strip.positionViewAtIndex(1, ListView.Contain)
            mouseClick(strip.itemAtIndex(1), 30, 40, Qt.RightButton)
            const menu = child(view, "photoMenu")
            tryVerify(() => menu.opened)
            compare(child(child(view, "removeItem"), "shortcutHint").text, "Del")
            // The longest row reads whole.
            const words = child(view, "wordsItem")
            compare(words.text, "Add words on this photo…")
            verify(words.width >= words.implicitWidth)
            child(view, "laterItem").triggered()
            tryVerify(() => !menu.visible)
            tryVerify(() => strip.activeFocus)
            compare(strip.currentIndex, 2)

            // Words: back on the same photo after Save.
            view.editWords(2)
            const editor = child(view, "wordsEditor")
            tryVerify(() => editor.opened)
            child(view, "saveButton").clicked()
            tryVerify(() => !editor.visible)
            tryVerify(() => strip.activeFocus)

            // Settings: back on the button that had the focus.
            const pick = child(view, "pickButton")
            pick.forceActiveFocus()
            view.showSettings = true
            const sheet = child(view, "settingsSheet")
            tryVerify(() => sheet.opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !sheet.visible)
            tryVerify(() => pick.activeFocus)
        }

        function test_slidersAnswerHomeEndAndPages() {
            const view = createView()
            view.project.musicMode = "none"
            const beat = child(view, "beatSlider")
            beat.forceActiveFocus()
            const cases = [[Qt.Key_End, 150], [Qt.Key_Home, 70], [Qt.Key_PageUp, 78], [Qt.Key_PageUp, 86],
                           [Qt.Key_PageDown, 78], [Qt.Key_Right, 79], [Qt.Key_End, 150], [Qt.Key_PageUp, 150]]
            for (const [key, value] of cases) {
                keyClick(key)
                compare(view.project.noMusicBPM, value)
            }
            compare(child(view, "beatValue").text, "150")

            view.project.musicMode = "mine"
            view.project.takeSongFile(fixtures.drumSong("song.wav", 100, 40))
            tryVerify(() => view.project.myMusicBPM !== undefined, 10000)
            const start = child(child(view, "mineBlock"), "startSlider")
            start.forceActiveFocus()
            keyClick(Qt.Key_End)
            compare(view.project.musicStart, 40)
            keyClick(Qt.Key_PageDown)
            compare(view.project.musicStart, 36)
            keyClick(Qt.Key_Home)
            compare(view.project.musicStart, 0)
        }

        function test_aPickBeyondTheLimitSaysSo() {
            const view = createView()
            const note = child(view, "limitNote")
            verify(!note.visible)
            view.takePhotos(fixtures.photos(102))
            tryVerify(() => !view.project.loading && view.project.photoCount === 100, 30000)
            verify(note.visible)
            compare(note.text, "Took the first 100 photos; 2 more were left out.")
            view.project.clearPhotos()
            view.takePhotos(fixtures.photos(1))
            verify(!note.visible)
        }

        // What the dialog answers goes through the project's copy, and the
        // sheet says where the copy went or why there is none.
        function test_saveACopySaysWhere() {
            const view = createView()
            const sheet = child(view, "resultSheet")
            const video = fixtures.file("made.mp4")
            fixtures.setResult(view.project, video)
            tryVerify(() => sheet.opened)
            const dialog = child(sheet, "saveDialog")
            compare(dialog.mode, DesktopFileDialog.SaveFile)
            compare(dialog.acceptLabel, "Save")
            const message = child(sheet.contentItem, "saveMessage")
            verify(!message.visible)

            const target = fixtures.file("copy of made.mp4")
            dialog.accepted([target])
            verify(message.visible)
            verify(message.text.startsWith("Saved to "))
            verify(message.text.endsWith("copy of made.mp4"))
            compare(String(message.color), String(Brand.soft))

            dialog.accepted([video])
            compare(message.text, "Not saved: “made.mp4” is the video itself.")
            compare(String(message.color), String(Brand.red))
            keyClick(Qt.Key_Escape)
            tryVerify(() => !sheet.visible)
        }

        function test_menusWriteTheirShortcuts() {
            compare(ShortcutText.of(StandardKey.New), "Ctrl+N")
            compare(ShortcutText.of("Ctrl+Left"), "Ctrl+Left")
            compare(ShortcutText.of(undefined), "")
            const menu = createTemporaryObject(menuComponent, root)
            menu.open()
            tryVerify(() => menu.opened)
            const hints = []
            for (let i = 0; i < menu.count; ++i) {
                const hint = findChild(menu.itemAt(i), "shortcutHint")
                hints.push(hint.visible ? hint.text : "")
            }
            compare(hints, ["Ctrl+N", "Ctrl+,", ""])
            menu.close()
        }
    }
}
