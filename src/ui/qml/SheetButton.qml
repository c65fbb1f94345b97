// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Sorvida

// A sheet's button: coral and white for the main answer (`primary`),
// tinted for the others, rounded like the rest of the screen.
Button {
    id: box
    property bool primary: false
    implicitHeight: 34
    leftPadding: 18
    rightPadding: 18
    contentItem: Text {
        text: box.text
        font.pixelSize: Brand.body
        font.weight: box.primary ? Font.DemiBold : Font.Medium
        color: box.primary ? "white" : Brand.label
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: Brand.radius
        color: box.primary ? Brand.accentFill : Brand.tint
        opacity: box.pressed ? 0.8 : 1
        FocusRing { visible: box.visualFocus; baseRadius: Brand.radius }
    }
}
