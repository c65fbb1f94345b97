// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Sorvida

// The photos, style and effect sections as a user works them.
Item {
    id: root
    width: 760
    height: 1000

    Component {
        id: viewComponent
        MainView { anchors.fill: parent }
    }

    TestCase {
        name: "PhotosAndStyle"
        when: windowShown

        function createView() {
            const view = createTemporaryObject(viewComponent, root, { project: fixtures.newProject() })
            verify(view)
            return view
        }
        function child(view, name) {
            const o = findChild(view, name)
            verify(o, "no " + name)
            return o
        }
        function loadPhotos(view, n) {
            const before = view.project.photoCount
            view.project.pickPhotos(fixtures.photos(n))
            tryVerify(() => !view.project.loading && view.project.photoCount === before + n, 5000)
            waitForRendering(view)
        }
        function cell(view, i) {
            const strip = child(view, "strip")
            strip.positionViewAtIndex(i, ListView.Contain)
            const c = strip.itemAtIndex(i)
            verify(c, "no cell " + i)
            return c
        }
        function openMenu(view, i) {
            mouseClick(cell(view, i), 30, 40, Qt.RightButton)
            const menu = child(view, "photoMenu")
            tryVerify(() => menu.opened)
            return menu
        }

        function test_labelsAndRowsFollowThePhotos() {
            const view = createView()
            const button = child(view, "pickButton")
            compare(button.text, "Pick photos")
            verify(!child(view, "strip").visible)
            verify(!child(view, "footer").visible)
            verify(!child(view, "hint").visible)
            verify(!child(view, "styleLine").visible)
            verify(!child(view, "makeButton").enabled)

            loadPhotos(view, 3)
            compare(button.text, "Add more photos")
            verify(child(view, "strip").visible)
            verify(child(view, "footer").visible)
            compare(child(view, "hint").text, "Right-click a photo, or press and hold it, to add words on it, move it or remove it.")
            compare(child(view, "summary").text, view.project.summary)
            verify(child(view, "summary").text.startsWith("3 photos · "))
            compare(child(view, "styleLine").text, "Auto picked " + view.project.chosenStyleName + " for you.")
            verify(child(view, "styleLine").visible)
            verify(child(view, "makeButton").enabled)
            compare(findChild(cell(view, 2), "numberBadge").children[0].text, "3")
        }

        function test_menuItemsAndTheirStates() {
            const view = createView()
            loadPhotos(view, 3)
            let menu = openMenu(view, 0)
            compare(child(view, "wordsItem").text, "Add words on this photo…")
            verify(!child(view, "earlierItem").enabled)
            verify(child(view, "laterItem").enabled)
            verify(child(view, "removeItem").enabled)
            menu.close()
            tryVerify(() => !menu.visible)

            menu = openMenu(view, 2)
            verify(child(view, "earlierItem").enabled)
            verify(!child(view, "laterItem").enabled)
            const moved = view.project.photos.data(view.project.photos.index(2, 0), 257)
            child(view, "earlierItem").triggered()
            tryVerify(() => !menu.visible)
            compare(view.project.photos.data(view.project.photos.index(1, 0), 257), moved)

            menu = openMenu(view, 1)
            child(view, "removeItem").triggered()
            compare(view.project.photoCount, 2)
        }

        function test_wordsEditorSavesTrimmedAndClears() {
            const view = createView()
            loadPhotos(view, 2)
            openMenu(view, 1)
            child(view, "wordsItem").triggered()
            const editor = child(view, "wordsEditor")
            tryVerify(() => editor.opened)
            compare(editor.title, "Words on this photo")
            const field = child(view, "wordsField")
            compare(field.placeholderText, "e.g. Goa, 2026")
            compare(field.text, "")
            tryVerify(() => field.activeFocus)
            keyClick(Qt.Key_Space)
            keySequence("g,o,a")
            keyClick(Qt.Key_Space)
            compare(field.text, " goa ")
            child(view, "saveButton").clicked()
            tryVerify(() => !editor.visible)
            compare(view.captionIndex, -1)
            compare(view.project.captionAt(1), "goa")
            verify(findChild(cell(view, 1), "wordsBadge").visible)
            verify(!findChild(cell(view, 0), "wordsBadge").visible)

            // Opening again starts from the words; blank words clear them.
            openMenu(view, 1)
            compare(child(view, "wordsItem").text, "Change the words…")
            child(view, "wordsItem").triggered()
            tryVerify(() => editor.opened)
            compare(field.text, "goa")
            field.text = "   "
            field.textEdited()
            child(view, "saveButton").clicked()
            tryVerify(() => !editor.visible)
            compare(view.project.captionAt(1), "")
            verify(!findChild(cell(view, 1), "wordsBadge").visible)

            // Cancel keeps the words as they were.
            view.project.saveCaption(0, "keep")
            view.editWords(0)
            tryVerify(() => editor.opened)
            field.text = "changed"
            field.textEdited()
            child(view, "cancelButton").clicked()
            tryVerify(() => !editor.visible)
            compare(view.project.captionAt(0), "keep")
            compare(view.captionIndex, -1)
        }

        function test_shuffleAndClear() {
            const view = createView()
            loadPhotos(view, 5)
            let changed = 0
            const count = () => { changed += 1 }
            view.project.photosChanged.connect(count)
            mouseClick(child(view, "shuffleButton"))
            compare(changed, 1)
            compare(view.project.photoCount, 5)
            mouseClick(child(view, "clearButton"))
            compare(view.project.photoCount, 0)
            compare(child(view, "pickButton").text, "Pick photos")
            verify(!child(view, "footer").visible)
            view.project.photosChanged.disconnect(count)
        }

        function test_keyboardRemovesAndMoves() {
            const view = createView()
            loadPhotos(view, 3)
            const strip = child(view, "strip")
            mouseClick(cell(view, 0), 30, 40)
            verify(strip.activeFocus)
            compare(strip.currentIndex, 0)
            const first = view.project.photos.data(view.project.photos.index(0, 0), 257)
            keyClick(Qt.Key_Right, Qt.ControlModifier)
            compare(view.project.photos.data(view.project.photos.index(1, 0), 257), first)
            compare(strip.currentIndex, 1)
            keyClick(Qt.Key_Delete)
            compare(view.project.photoCount, 2)
            verify(view.project.photos.data(view.project.photos.index(0, 0), 257) !== first)
        }

        function photoIDs(view) {
            const m = view.project.photos
            let ids = []
            for (let i = 0; i < m.count; ++i) {
                ids.push(m.data(m.index(i, 0), 257))
            }
            return ids
        }

        // A photo dragged with the mouse lands where its copy is let go, the
        // others closing up; one undo brings the old order back. On the way
        // its place shows where it will land, and Escape puts it back.
        function test_dragReordersAndUndoRestores() {
            const view = createView()
            loadPhotos(view, 4)
            const strip = child(view, "strip")
            const copy = child(view, "dragCopy")
            const before = photoIDs(view)
            const first = cell(view, 0)
            const slot = first.width + strip.spacing
            verify(!copy.visible)

            // The first photo's middle over the third photo.
            mousePress(first, 36, 48)
            for (let dx = 10; dx <= 2 * slot; dx += 10) {
                mouseMove(first, 36 + dx, 48, -1, Qt.LeftButton)
            }
            mouseMove(first, 36 + 2 * slot, 48, -1, Qt.LeftButton)
            verify(copy.visible)
            compare(child(copy, "dragNumber").children[0].text, "3")
            verify(findChild(cell(view, 0), "landingPlace").visible)
            compare(photoIDs(view), before, "nothing moves before the drop")
            // The photos it passed stand aside toward its old place.
            tryCompare(cell(view, 1), "shift", -slot)
            tryCompare(cell(view, 2), "shift", -slot)
            compare(cell(view, 3).shift, 0)
            mouseRelease(first, 36 + 2 * slot, 48)
            verify(!copy.visible)
            compare(photoIDs(view), [before[1], before[2], before[0], before[3]])
            compare(strip.currentIndex, 2)
            compare(findChild(cell(view, 2), "numberBadge").children[0].text, "3")
            verify(!findChild(cell(view, 2), "landingPlace").visible)
            compare(view.project.photoCount, 4, "a drag is no click: nothing else happened")

            view.project.undo()
            compare(photoIDs(view), before)

            // Dragged past the end it lands last; Escape during a drag puts it back.
            mousePress(cell(view, 1), 36, 48)
            for (let dx = 10; dx <= 4 * slot; dx += 20) {
                mouseMove(cell(view, 1), 36 + dx, 48, -1, Qt.LeftButton)
            }
            compare(child(copy, "dragNumber").children[0].text, "4")
            keyClick(Qt.Key_Escape)
            verify(!copy.visible)
            mouseRelease(strip, strip.width - 5, 48)
            compare(photoIDs(view), before)

            mousePress(cell(view, 3), 36, 48)
            for (let dx = -10; dx >= -4 * slot; dx -= 20) {
                mouseMove(cell(view, 3), 36 + dx, 48, -1, Qt.LeftButton)
            }
            mouseRelease(cell(view, 3), 36 - 4 * slot, 48)
            compare(photoIDs(view), [before[3], before[0], before[1], before[2]])
            view.project.undo()
            compare(photoIDs(view), before)

            // The photos change under a drag: it is over, and letting go puts nothing down.
            const dragged = cell(view, 0)
            mousePress(dragged, 36, 48)
            for (let dx = 10; dx <= slot; dx += 10) {
                mouseMove(dragged, 36 + dx, 48, -1, Qt.LeftButton)
            }
            verify(copy.visible)
            view.project.removePhoto(3)
            verify(!copy.visible)
            compare(cell(view, 1).shift, 0)
            mouseRelease(strip, 36 + slot, 54)
            compare(photoIDs(view), before.slice(0, 3))
        }

        // Held at the strip's end, a dragged photo scrolls it on and can be
        // put down past what showed; it stays in view where it lands.
        function test_dragScrollsTheStripAtItsEnd() {
            const view = createView()
            loadPhotos(view, 14)
            const strip = child(view, "strip")
            const first = cell(view, 0)
            const before = photoIDs(view)
            verify(strip.contentWidth > strip.width, "the strip is longer than the window")
            mousePress(first, 36, 48)
            const p = strip.mapToItem(first, strip.width - 10, 48)
            for (let dx = 10; first.mapToItem(strip, 36 + dx, 0).x < strip.width - 10; dx += 20) {
                mouseMove(first, 36 + dx, 48, -1, Qt.LeftButton)
            }
            mouseMove(first, p.x, 48, -1, Qt.LeftButton)
            tryCompare(child(child(view, "dragCopy"), "dragNumber").children[0], "text", "14", 5000)
            mouseRelease(first, p.x, 48)
            compare(photoIDs(view)[13], before[0])
            const landed = strip.itemAtIndex(13)
            verify(landed)
            const x = landed.mapToItem(strip, 0, 0).x
            verify(x >= 0 && x + landed.width <= strip.width, "the photo shows where it landed, at " + x)
        }

        function test_chipsSelectAndClearThePickedSong() {
            const view = createView()
            loadPhotos(view, 2)
            const auto = child(view, "chip_default")
            verify(auto.on)
            compare(auto.checked, true)
            view.project.chooseTrack("romantic")

            const party = child(view, "chip_party")
            mouseClick(party)
            verify(party.on)
            verify(!auto.on)
            compare(party.checked, true)
            compare(auto.checked, false)
            compare(view.project.trackID, "")
            verify(!child(view, "styleLine").visible)
            compare(child(view, "effectLine").text, "Using Beat Pulse, which goes with Party.")

            view.project.chooseTrack("romantic")
            mouseClick(auto)
            verify(auto.on && !party.on)
            compare(view.project.trackID, "")
            verify(child(view, "styleLine").visible)

            const effectRow = child(view, "effectRow")
            const ownChip = findChild(effectRow, "chip_default")
            const none = findChild(effectRow, "chip_none")
            verify(ownChip.on)
            mouseClick(party)
            mouseClick(none)
            verify(none.on && !ownChip.on)
            compare(view.project.effect, "none")
            verify(!child(view, "effectLine").visible)
            mouseClick(ownChip)
            verify(ownChip.on)
            verify(child(view, "effectLine").visible)
            compare(party.width, 84)
            compare(party.height, 74)
        }
    }
}
