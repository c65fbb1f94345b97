import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvida

// 1. Photos: the picker button, loading line, thumbnail strip with its menu,
// the footer, the pace control and the hint.
ColumnLayout {
    id: section
    required property Project project
    // The photo the keyboard acts on.
    property alias selectedIndex: strip.currentIndex
    property alias strip: strip
    property alias menu: menu

    signal pickRequested()
    signal wordsRequested(int index)

    spacing: 10

    // Opens the photo menu for the photo at `index`, at the given place in `item`.
    function openMenu(index, item, x, y) {
        strip.currentIndex = index
        menu.index = index
        menu.popup(item, x, y)
    }

    SectionHeading { symbol: "photo.on.rectangle.angled"; title: "1. Photos" }

    ProminentButton {
        objectName: "pickButton"
        Layout.fillWidth: true
        symbol: "plus"
        text: section.project.pickerLabel
        extraSpace: 6
        onClicked: section.pickRequested()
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
            text: "Loading photos…"
            font.pixelSize: Brand.body
            color: Brand.label
        }
    }

    ListView {
        id: strip
        objectName: "strip"
        visible: section.project.photoCount > 0
        Layout.fillWidth: true
        Layout.preferredHeight: 96 + 4
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        topMargin: 2
        boundsBehavior: Flickable.StopAtBounds
        model: section.project.photos
        currentIndex: -1
        keyNavigationEnabled: true
        activeFocusOnTab: true
        highlightFollowsCurrentItem: false
        Accessible.name: "Photos"
        Accessible.role: Accessible.List

        delegate: ThumbCell {
            selected: ListView.isCurrentItem && strip.activeFocus
            onContextMenuRequested: (item, x, y) => section.openMenu(index, item, x, y)
            onClicked: {
                strip.currentIndex = index
                strip.forceActiveFocus()
            }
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
    }

    Menu {
        id: menu
        objectName: "photoMenu"
        property int index: -1
        readonly property var row: index >= 0 && index < strip.count ? strip.itemAtIndex(index) : null

        MenuItem {
            objectName: "wordsItem"
            text: menu.row ? menu.row.wordsItemTitle : ""
            onTriggered: section.wordsRequested(menu.index)
        }
        MenuItem {
            objectName: "earlierItem"
            text: "Move earlier"
            enabled: menu.row ? menu.row.canMoveEarlier : false
            onTriggered: {
                section.project.movePhoto(menu.index, -1)
                strip.currentIndex = menu.index - 1
            }
        }
        MenuItem {
            objectName: "laterItem"
            text: "Move later"
            enabled: menu.row ? menu.row.canMoveLater : false
            onTriggered: {
                section.project.movePhoto(menu.index, 1)
                strip.currentIndex = menu.index + 1
            }
        }
        MenuItem {
            id: removeItem
            objectName: "removeItem"
            text: "Remove"
            contentItem: Text {
                leftPadding: removeItem.checkable ? removeItem.indicator.width + removeItem.spacing : 0
                text: removeItem.text
                font: removeItem.font
                color: Brand.red
                verticalAlignment: Text.AlignVCenter
            }
            onTriggered: section.project.removePhoto(menu.index)
        }
    }

    RowLayout {
        objectName: "footer"
        visible: section.project.photoCount > 0
        Layout.fillWidth: true
        spacing: 12
        Text {
            objectName: "summary"
            Layout.fillWidth: true
            text: section.project.summary
            font.pixelSize: Brand.footnote
            color: Brand.soft
            elide: Text.ElideRight
        }
        PlainButton {
            objectName: "shuffleButton"
            text: "Shuffle"
            textSize: Brand.footnote
            onClicked: section.project.shuffle()
        }
        PlainButton {
            objectName: "clearButton"
            text: "Clear"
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
            text: "Pace"
            font.pixelSize: Brand.body
            color: Brand.label
        }
        SegmentedControl {
            objectName: "paceControl"
            Layout.fillWidth: true
            Accessible.name: "Pace"
            options: section.project.paces
            valueKey: "value"
            current: section.project.pace
            onPicked: (value) => { section.project.pace = value }
        }
    }

    Text {
        objectName: "hint"
        visible: section.project.photoCount > 0
        Layout.fillWidth: true
        text: "Touch and hold a photo to add words on it, move it or remove it."
        font.pixelSize: Brand.caption2
        color: Brand.soft
        wrapMode: Text.Wrap
    }
}
