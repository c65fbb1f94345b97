// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Sorvida

// A prominent button at the large size: filled with the tint, white label,
// the label spanning the button's width.
AbstractButton {
    id: root
    property string symbol
    property int textSize: Brand.body
    property bool bold: false
    property int extraSpace: 6

    implicitHeight: 34 + 2 * extraSpace
    implicitWidth: 200
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 7
            Symbol {
                visible: root.symbol !== ""
                name: root.symbol
                size: root.textSize + 3
                color: "white"
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: root.text
                color: "white"
                font.pixelSize: root.textSize
                font.weight: root.bold ? Font.DemiBold : Font.Medium
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    background: Rectangle {
        radius: 9
        color: Brand.accentFill
        opacity: !root.enabled ? 0.35 : root.pressed ? 0.75 : root.hovered ? 0.92 : 1.0
    }
    FocusRing {
        visible: root.visualFocus
        baseRadius: 9
    }
}
