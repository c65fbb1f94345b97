import QtQuick
import QtQuick.Controls
import Sorvida

// A standard bordered button whose label is a symbol and a title.
Button {
    id: root
    property string symbol
    Accessible.name: text
    contentItem: Row {
        spacing: 6
        Symbol {
            name: root.symbol
            size: 16
            color: Brand.accent
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: root.text
            font.pixelSize: Brand.body
            color: Brand.label
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
