// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Sorvida

// The keyboard focus ring around its parent: 2 pixels, 3 away from the
// edge, in a colour that stands out from both the window and the brand.
Rectangle {
    objectName: "focusRing"
    property real offset: 3
    property real baseRadius: 9
    anchors.fill: parent
    anchors.margins: -offset - border.width
    radius: baseRadius + offset + border.width
    color: "transparent"
    border.width: 2
    border.color: Brand.focusRing
    z: 10
}
