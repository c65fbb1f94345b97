// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Sorvida

// Where dragged files would go: a coral frame over the place, tinted, with
// what a drop does written in the middle.
Rectangle {
    property alias text: label.text
    radius: 14
    color: Qt.rgba(Brand.accent.r, Brand.accent.g, Brand.accent.b, 0.10)
    border.width: 3
    border.color: Brand.accent
    z: 20

    Rectangle {
        anchors.centerIn: parent
        width: label.implicitWidth + 32
        height: label.implicitHeight + 18
        radius: height / 2
        color: Brand.accent
        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            id: label
            anchors.centerIn: parent
            font.pixelSize: Brand.headline
            font.weight: Font.DemiBold
            color: "white"
        }
    }
}
