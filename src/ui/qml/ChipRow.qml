import QtQuick
import QtQuick.Controls
import Sorvida

// A horizontal row of chips without scroll indicators, 10 apart, with 2
// points above and below. `selected` is the id of the chip that is on.
ListView {
    id: row
    property string selected
    signal chosen(string id)

    implicitHeight: 74 + 4
    orientation: ListView.Horizontal
    spacing: 10
    topMargin: 2
    bottomMargin: 2
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    activeFocusOnTab: false

    delegate: Chip {
        required property var modelData
        objectName: "chip_" + (modelData.id === "" ? "default" : modelData.id)
        text: modelData.name
        symbol: modelData.symbol
        on: modelData.id === row.selected
        onClicked: row.chosen(modelData.id)
    }
}
