// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvida

// 1. Photos: the picker button, loading line, thumbnail strip with its menu,
// the footer, the pace control and the hint; a note when a pick was too big.
ColumnLayout {
    id: section
    required property Project project
    // The photo the keyboard acts on.
    property alias selectedIndex: strip.currentIndex
    property alias strip: strip
    property alias menu: menu

    // How many files the last pick or drop left out beyond its limit.
    property int leftOut: 0

    // A photo dragged along the strip with the mouse: where it was, where it
    // would land if let go now (-1 while none is), and where the pointer holds it.
    property int dragFrom: -1
    property int dragTo: -1
    property point dragGrab
    // The pointer, in the strip box's coordinates.
    property real dragPointerX: 0
    property bool shiftsSlide: false
    readonly property real slotWidth: 72 + strip.spacing

    signal pickRequested()
    signal wordsRequested(int index)
    // The photo menu closed; the screen decides where the focus goes.
    signal menuClosed()

    spacing: 10

    // Scrolls the strip so that `cell` shows whole, clear of the fades.
    function reveal(cell) {
        const pad = stripFades.fadeWidth + stripBox.ringRoom
        const min = strip.originX - strip.leftMargin
        const max = Math.max(min, strip.originX + strip.contentWidth + strip.rightMargin - strip.width)
        let x = strip.contentX
        if (cell.x - pad < x) {
            x = cell.x - pad
        } else if (cell.x + cell.width + pad > x + strip.width) {
            x = cell.x + cell.width + pad - strip.width
        }
        strip.contentX = Math.max(min, Math.min(max, x))
    }

    // Where a dragged photo lands: the place its middle is over, in the
    // order the strip had when the drag began.
    function updateLanding() {
        const middle = strip.contentItem.mapFromItem(stripBox, dragPointerX - dragGrab.x + 36, 0).x
        const place = Math.floor((middle + strip.spacing / 2) / slotWidth)
        dragTo = Math.max(0, Math.min(strip.count - 1, place))
    }
    function beginDrag(index, grab) {
        dragGrab = grab
        dragFrom = index
        dragTo = index
        shiftsSlide = true
        strip.currentIndex = index
        strip.forceActiveFocus()
    }
    function moveDrag(pointer) {
        if (dragFrom < 0) {
            return
        }
        dragPointerX = stripBox.mapFromItem(null, pointer.x, pointer.y).x
        updateLanding()
    }
    // Lets go of a dragged photo: put down where it would land, or back
    // where it was. One change to the photos, so one undo puts it back.
    function endDrag(dropped) {
        if (dragFrom < 0) {
            return
        }
        const from = dragFrom
        const to = dropped ? dragTo : dragFrom
        // The photos step to their new places at once, without sliding back first.
        shiftsSlide = false
        dragFrom = -1
        dragTo = -1
        section.project.movePhotoTo(from, to)
        strip.currentIndex = to
        // The photo stays in view where it was put down.
        strip.forceLayout()
        if (strip.currentItem) {
            section.reveal(strip.currentItem)
        }
    }
    // The photos changed under a drag (a pick came in, an undo): the drag
    // is over and nothing is put down.
    Connections {
        target: section.project.photos
        function onModelReset() { section.dragFrom = -1 }
        function onRowsInserted() { section.dragFrom = -1 }
        function onRowsRemoved() { section.dragFrom = -1 }
        function onRowsMoved() { section.dragFrom = -1 }
    }

    // How far the photo at `index` stands aside while another is dragged.
    function shiftOf(index) {
        if (dragFrom < 0) {
            return 0
        }
        if (index === dragFrom) {
            return (dragTo - dragFrom) * slotWidth
        }
        if (dragFrom < dragTo && index > dragFrom && index <= dragTo) {
            return -slotWidth
        }
        if (dragTo < dragFrom && index >= dragTo && index < dragFrom) {
            return slotWidth
        }
        return 0
    }

    // Opens the photo menu for the photo at `index`, at the given place in `item`.
    function openMenu(index, item, x, y) {
        strip.currentIndex = index
        menu.index = index
        menu.popup(item, x, y)
    }

    SectionHeading { symbol: "photo.on.rectangle.angled"; title: qsTr("1. Photos") }

    ProminentButton {
        objectName: "pickButton"
        Layout.fillWidth: true
        symbol: "plus"
        text: section.project.pickerLabel
        extraSpace: 6
        onClicked: section.pickRequested()
    }

    Note {
        objectName: "limitNote"
        visible: section.leftOut > 0
        Layout.fillWidth: true
        text: section.leftOut === 1 ? qsTr("Took the first 100 photos; 1 more was left out.")
                                    : qsTr("Took the first 100 photos; %1 more were left out.").arg(section.leftOut)
    }

    RowLayout {
        objectName: "loadingRow"
        visible: section.project.loading
        spacing: 8
        BusyIndicator {
            running: parent.visible
            implicitWidth: 22
            implicitHeight: 22
        }
        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: qsTr("Loading photos…")
            font.pixelSize: Brand.body
            color: Brand.label
        }
        // How far a long pick has come: photos in, of those picked.
        Text {
            objectName: "intakeCount"
            visible: section.project.intakeTotal > 1
            text: qsTr("%1 of %2").arg(section.project.intakeDone).arg(section.project.intakeTotal)
            font.pixelSize: Brand.body
            color: Brand.soft
        }
    }

    // The photos line up with the column; their focus ring is never cut.
    Item {
        id: stripBox
        visible: section.project.photoCount > 0
        Layout.fillWidth: true
        Layout.preferredHeight: 96 + 2 * ringRoom
        readonly property int ringRoom: 6

        // The clip: wider and taller than the photos by the ring's room (a
        // sideways list keeps its items at its own top edge).
        Item {
            x: -stripBox.ringRoom
            width: stripBox.width + 2 * stripBox.ringRoom
            height: stripBox.height
            clip: true

            ListView {
                id: strip
                objectName: "strip"
                y: stripBox.ringRoom
                width: parent.width
                height: 96
                orientation: ListView.Horizontal
                spacing: 8
                leftMargin: stripBox.ringRoom
                rightMargin: stripBox.ringRoom
                boundsBehavior: Flickable.StopAtBounds
                model: section.project.photos
                currentIndex: -1
                keyNavigationEnabled: true
                activeFocusOnTab: true
                highlightFollowsCurrentItem: false
                Accessible.name: qsTr("Photos")
                Accessible.role: Accessible.List

                delegate: ThumbCell {
                    selected: ListView.isCurrentItem && strip.activeFocus
                    lifted: section.dragFrom === index
                    shift: section.shiftOf(index)
                    slides: section.shiftsSlide
                    onContextMenuRequested: (item, x, y) => section.openMenu(index, item, x, y)
                    onClicked: {
                        strip.currentIndex = index
                        strip.forceActiveFocus()
                    }
                    onDragStarted: (grab) => section.beginDrag(index, grab)
                    onDragMoved: (pointer) => section.moveDrag(pointer)
                    onDragEnded: (dropped) => section.endDrag(dropped)
                }

                Keys.onEscapePressed: (event) => {
                    event.accepted = section.dragFrom >= 0
                    section.endDrag(false)
                }

                Keys.onDeletePressed: section.project.removePhoto(currentIndex)
                Keys.onPressed: (event) => {
                    if (currentIndex < 0) {
                        return
                    }
                    const ctrl = (event.modifiers & Qt.ControlModifier) || (event.modifiers & Qt.AltModifier)
                    if (event.key === Qt.Key_Backspace) {
                        section.project.removePhoto(currentIndex)
                    } else if (ctrl && event.key === Qt.Key_Left) {
                        const i = currentIndex
                        section.project.movePhoto(i, -1)
                        currentIndex = Math.max(0, i - 1)
                    } else if (ctrl && event.key === Qt.Key_Right) {
                        const i = currentIndex
                        section.project.movePhoto(i, 1)
                        currentIndex = Math.min(count - 1, i + 1)
                    } else if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
                        const cell = currentItem
                        if (cell) {
                            section.openMenu(currentIndex, cell, 8, cell.height / 2)
                        }
                    } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                        section.wordsRequested(currentIndex)
                    } else {
                        return
                    }
                    event.accepted = true
                }
                onCountChanged: if (currentIndex >= count) currentIndex = count - 1
                // Reached by Tab, the strip starts on its first photo.
                onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
                // The photo the keyboard is on stays in view, clear of the fades.
                onCurrentItemChanged: if (currentItem) section.reveal(currentItem)
            }
        }

        EdgeFades {
            id: stripFades
            x: -4
            width: stripBox.width + 8
            height: stripBox.height
            flick: strip
        }

        // The dragged photo, lifted, under the pointer; its number is the
        // one it will have where it lands.
        Item {
            id: dragCopy
            objectName: "dragCopy"
            readonly property Item cell: section.dragFrom >= 0 ? strip.itemAtIndex(section.dragFrom) : null
            visible: cell !== null
            z: 20
            width: 72
            height: 96
            x: Math.max(-stripBox.ringRoom, Math.min(stripBox.width + stripBox.ringRoom - width,
                                                     section.dragPointerX - section.dragGrab.x))
            // Lifted, so that the place it will land shows under it.
            y: stripBox.ringRoom - 6
            scale: 1.06
            Accessible.ignored: true

            Rectangle {
                anchors.fill: parent
                anchors.topMargin: 2
                anchors.leftMargin: -1
                anchors.rightMargin: -1
                anchors.bottomMargin: -3
                radius: 11
                color: Qt.rgba(0, 0, 0, 0.16)
            }
            Rectangle {
                anchors.fill: parent
                radius: 10
                color: Brand.accent
                opacity: 0.2
                visible: !copyPicture.visible || copyPicture.status !== Image.Ready
            }
            Image {
                id: copyPicture
                anchors.fill: parent
                visible: dragCopy.cell !== null && dragCopy.cell.hasThumb
                source: dragCopy.cell ? dragCopy.cell.thumbSource : ""
                sourceSize: Qt.size(width * Screen.devicePixelRatio, height * Screen.devicePixelRatio)
                fillMode: Image.PreserveAspectCrop
            }
            Rectangle {
                objectName: "dragNumber"
                x: 4
                y: 4
                width: Math.max(copyNumber.implicitWidth + 8, height)
                height: copyNumber.implicitHeight + 8
                radius: height / 2
                color: Brand.accentFill
                Text {
                    id: copyNumber
                    anchors.centerIn: parent
                    text: section.dragTo + 1
                    color: "white"
                    font.pixelSize: Brand.caption2
                    font.bold: true
                }
            }
        }

        // Near either end the strip scrolls on under a dragged photo.
        Timer {
            interval: 16
            repeat: true
            running: section.dragFrom >= 0
            onTriggered: {
                const edge = 36
                let step = 0
                if (section.dragPointerX < edge) {
                    step = -Math.ceil((edge - section.dragPointerX) / 3)
                } else if (section.dragPointerX > stripBox.width - edge) {
                    step = Math.ceil((section.dragPointerX - stripBox.width + edge) / 3)
                }
                if (step === 0) {
                    return
                }
                const min = strip.originX - strip.leftMargin
                const max = Math.max(min, strip.originX + strip.contentWidth + strip.rightMargin - strip.width)
                strip.contentX = Math.max(min, Math.min(max, strip.contentX + step))
                section.updateLanding()
            }
        }
    }

    BrandMenu {
        id: menu
        objectName: "photoMenu"
        property int index: -1
        readonly property var row: index >= 0 && index < strip.count ? strip.itemAtIndex(index) : null
        onClosed: section.menuClosed()

        MenuRow {
            objectName: "wordsItem"
            text: menu.row ? menu.row.wordsItemTitle : ""
            hint: ShortcutText.of("Return")
            onTriggered: section.wordsRequested(menu.index)
        }
        MenuRow {
            objectName: "earlierItem"
            text: qsTr("Move earlier")
            hint: ShortcutText.of("Ctrl+Left")
            enabled: menu.row ? menu.row.canMoveEarlier : false
            onTriggered: {
                section.project.movePhoto(menu.index, -1)
                strip.currentIndex = menu.index - 1
            }
        }
        MenuRow {
            objectName: "laterItem"
            text: qsTr("Move later")
            hint: ShortcutText.of("Ctrl+Right")
            enabled: menu.row ? menu.row.canMoveLater : false
            onTriggered: {
                section.project.movePhoto(menu.index, 1)
                strip.currentIndex = menu.index + 1
            }
        }
        MenuRow {
            id: removeItem
            objectName: "removeItem"
            text: qsTr("Remove")
            tint: Brand.red
            hint: ShortcutText.of("Del")
            onTriggered: section.project.removePhoto(menu.index)
        }
    }

    RowLayout {
        objectName: "footer"
        visible: section.project.photoCount > 0
        Layout.fillWidth: true
        spacing: 12
        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            objectName: "summary"
            Layout.fillWidth: true
            text: section.project.summary
            font.pixelSize: Brand.footnote
            color: Brand.soft
            wrapMode: Text.Wrap
        }
        PlainButton {
            objectName: "shuffleButton"
            text: qsTr("Shuffle")
            textSize: Brand.footnote
            onClicked: section.project.shuffle()
        }
        PlainButton {
            objectName: "clearButton"
            text: qsTr("Clear")
            textSize: Brand.footnote
            tint: Brand.red
            onClicked: section.project.clearPhotos()
        }
    }

    RowLayout {
        visible: section.project.photoCount > 0
        Layout.fillWidth: true
        spacing: 10
        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: qsTr("Pace")
            font.pixelSize: Brand.body
            color: Brand.label
        }
        SegmentedControl {
            objectName: "paceControl"
            Layout.fillWidth: true
            Accessible.name: qsTr("Pace")
            options: section.project.paces
            valueKey: "value"
            current: section.project.pace
            onPicked: (value) => { section.project.pace = value }
        }
    }

    Text {
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        objectName: "hint"
        visible: section.project.photoCount > 0
        Layout.fillWidth: true
        text: qsTr("Right-click a photo, or press and hold it, to add words on it, move it or remove it.")
        font.pixelSize: Brand.caption2
        color: Brand.soft
        wrapMode: Text.Wrap
    }
}
