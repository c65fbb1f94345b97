// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Sorvida

// The edges of a horizontal list that scrolls: where more lies beyond an
// edge, the list fades into the window there and a chevron button scrolls
// by most of a view. The buttons are for the mouse; the keyboard moves
// through the list's own items.
Item {
    id: fades
    required property Flickable flick
    // Where the fades sit, so they cover only the list's own area.
    property real fadeWidth: 36

    // Whether items are hidden beyond an edge (the margins are not items).
    readonly property bool moreBefore: flick.contentWidth > flick.width && flick.contentX > flick.originX + 1
    readonly property bool moreAfter: flick.contentWidth > flick.width &&
        flick.contentX + flick.width < flick.originX + flick.contentWidth - 1

    function scrollBy(dx) {
        const min = flick.originX - flick.leftMargin
        const max = flick.originX + flick.contentWidth + flick.rightMargin - flick.width
        scrollAnimation.to = Math.max(min, Math.min(max, flick.contentX + dx))
        scrollAnimation.restart()
    }

    NumberAnimation {
        id: scrollAnimation
        target: fades.flick
        property: "contentX"
        duration: 220
        easing.type: Easing.OutCubic
    }

    Repeater {
        model: 2
        delegate: Item {
            id: edge
            required property int index
            readonly property bool before: index === 0
            readonly property bool shown: before ? fades.moreBefore : fades.moreAfter
            objectName: before ? "fadeBefore" : "fadeAfter"
            x: before ? 0 : fades.width - width
            width: fades.fadeWidth
            height: fades.height
            opacity: shown ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 120 } }

            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Qt.rgba(palette.window.r, palette.window.g, palette.window.b, edge.before ? 1 : 0) }
                    GradientStop { position: 1; color: Qt.rgba(palette.window.r, palette.window.g, palette.window.b, edge.before ? 0 : 1) }
                }
            }
            AbstractButton {
                objectName: edge.before ? "scrollBack" : "scrollOn"
                anchors.verticalCenter: parent.verticalCenter
                x: edge.before ? 0 : parent.width - width
                implicitWidth: 26
                implicitHeight: 26
                focusPolicy: Qt.NoFocus
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: edge.before ? qsTr("Scroll back") : qsTr("Scroll on")
                onClicked: fades.scrollBy((edge.before ? -1 : 1) * Math.max(80, fades.flick.width * 0.8))
                background: Rectangle {
                    radius: width / 2
                    color: palette.window
                    border.width: 1
                    border.color: Brand.fieldBorder
                    opacity: parent.hovered ? 1 : 0.9
                }
                contentItem: Item {
                    Symbol {
                        anchors.centerIn: parent
                        name: edge.before ? "chevron.left" : "chevron.right"
                        size: 12
                        color: Brand.accent
                    }
                }
            }
        }
    }
}
