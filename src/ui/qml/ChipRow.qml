import QtQuick
import QtQuick.Controls
import Sorvida

// A horizontal row of chips, 10 apart, that scrolls sideways when it is
// wider than the column: the edges fade where more chips lie beyond, and
// the chip the keyboard reaches is scrolled into view with its ring.
// `selected` is the id of the chip that is on.
Item {
    id: row
    property alias model: list.model
    property string selected
    readonly property alias list: list
    signal chosen(string id)

    // Room around the chips for the focus ring, inside the list's clip.
    readonly property int ringRoom: 6

    implicitHeight: 74 + 2 * ringRoom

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
                onClicked: row.chosen(modelData.id)
                onActiveFocusChanged: if (activeFocus) row.reveal(this)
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
