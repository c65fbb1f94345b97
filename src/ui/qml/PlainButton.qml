// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Sorvida

// The brand's plain button: no bezel, no background, the label in the accent colour.
AbstractButton {
    id: root
    property color tint: Brand.accentText
    property int textSize: Brand.body
    property string symbol

    padding: 2
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    focusPolicy: Qt.StrongFocus

    contentItem: Row {
        spacing: 5
        Symbol {
            visible: root.symbol !== ""
            name: root.symbol
            size: root.textSize + 2
            color: root.tint
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: root.text
            font.pixelSize: root.textSize
            color: root.tint
            opacity: root.enabled ? (root.pressed ? 0.55 : 1.0) : 0.4
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    background: Item {
        FocusRing {
            visible: root.visualFocus
            offset: 2
            baseRadius: 4
        }
    }
}
