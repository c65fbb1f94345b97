// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Sorvida

// A tinted, rounded button whose label is a symbol and a title, in the
// shape of the chips and tiles around it.
AbstractButton {
    id: root
    property string symbol
    implicitWidth: content.implicitWidth + 28
    implicitHeight: 36
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    // Faded while it cannot be pressed, like the other buttons.
    opacity: enabled ? 1.0 : 0.45
    contentItem: Item {
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 7
            Symbol {
                name: root.symbol
                size: 16
                color: Brand.accentText
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: root.text
                font.pixelSize: Brand.body
                font.weight: Font.Medium
                color: Brand.label
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    background: Rectangle {
        radius: Brand.radius
        color: Qt.rgba(Brand.accent.r, Brand.accent.g, Brand.accent.b,
                       root.pressed ? 0.26 : root.hovered ? 0.18 : (Brand.dark ? 0.16 : 0.12))
        FocusRing { visible: root.visualFocus; baseRadius: Brand.radius }
    }
}
