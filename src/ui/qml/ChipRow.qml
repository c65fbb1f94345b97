// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Sorvida

// A horizontal row of chips, 10 apart, that scrolls sideways when it is
// wider than the column: the edges fade where more chips lie beyond, and
// the chip the keyboard reaches is scrolled into view with its ring.
// `selected` is the id of the chip that is on. The row is one Tab stop, on
// the chip that is on; Left and Right (Home and End too) move the keyboard
// along the row and Space or Return chooses, so passing over a style on
// the way to another changes nothing.
Item {
    id: row
    property alias model: list.model
    property string selected
    readonly property alias list: list
    signal chosen(string id)

    // Room around the chips for the focus ring, inside the list's clip.
    readonly property int ringRoom: 6

    implicitHeight: 74 + 2 * ringRoom
    Accessible.role: Accessible.Grouping

    // Whether any chip is the selected one; when none is, the first chip
    // is the Tab stop.
    readonly property bool hasSelected: {
        const m = list.model
        for (let i = 0; m && i < m.length; ++i) {
            if (m[i].id === selected) {
                return true
            }
        }
        return false
    }

    // Puts the keyboard on the chip at `index`, scrolled into view.
    function focusAt(index) {
        if (index < 0 || index >= list.count) {
            return
        }
        list.positionViewAtIndex(index, ListView.Contain)
        const chip = list.itemAtIndex(index)
        if (chip) {
            chip.forceActiveFocus(Qt.TabFocusReason)
        }
    }

    // Brings `item` (a chip) into view clear of the fades.
    function reveal(item) {
        const pad = fades.fadeWidth + ringRoom
        const min = list.originX - list.leftMargin
        const max = Math.max(min, list.originX + list.contentWidth + list.rightMargin - list.width)
        let x = list.contentX
        if (item.x - pad < x) {
            x = item.x - pad
        } else if (item.x + item.width + pad > x + list.width) {
            x = item.x + item.width + pad - list.width
        }
        list.contentX = Math.max(min, Math.min(max, x))
    }

    // The clip is wider and taller than the chips by the ring's room, so
    // the chips line up with the column and their rings are never cut (a
    // sideways list keeps its items at its own top edge).
    Item {
        id: clipBox
        x: -row.ringRoom
        width: row.width + 2 * row.ringRoom
        height: row.height
        clip: true

        ListView {
            id: list
            objectName: "chipList"
            y: row.ringRoom
            width: parent.width
            height: 74
            orientation: ListView.Horizontal
            spacing: 10
            leftMargin: row.ringRoom
            rightMargin: row.ringRoom
            boundsBehavior: Flickable.StopAtBounds
            activeFocusOnTab: false
            reuseItems: false

            delegate: Chip {
                required property var modelData
                objectName: "chip_" + (modelData.id === "" ? "default" : modelData.id)
                text: modelData.name
                symbol: modelData.symbol
                on: modelData.id === row.selected
                required property int index
                focusPolicy: on || (!row.hasSelected && index === 0) ? Qt.StrongFocus : Qt.ClickFocus
                onClicked: row.chosen(modelData.id)
                onActiveFocusChanged: if (activeFocus) row.reveal(this)
                Keys.onPressed: (event) => {
                    if (event.key === Qt.Key_Left || event.key === Qt.Key_Up) {
                        row.focusAt(index - 1)
                    } else if (event.key === Qt.Key_Right || event.key === Qt.Key_Down) {
                        row.focusAt(index + 1)
                    } else if (event.key === Qt.Key_Home) {
                        row.focusAt(0)
                    } else if (event.key === Qt.Key_End) {
                        row.focusAt(list.count - 1)
                    } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                        row.chosen(modelData.id)
                    } else {
                        return
                    }
                    event.accepted = true
                }
            }
        }
    }

    EdgeFades {
        id: fades
        x: -4
        width: row.width + 8
        height: row.height
        flick: list
    }
}
