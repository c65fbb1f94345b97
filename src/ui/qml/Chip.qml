// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Shapes
import Sorvida
import "Symbols.js" as Symbols

// A selectable tile of the style and effect rows: symbol over name, 84 × 74,
// the brand gradient when selected, the focus ring a gap outside it. A
// radio button to a screen reader, checked while it is the chosen one.
T.RadioButton {
    id: chip
    property string symbol
    property bool on: false
    autoExclusive: false
    checked: on
    // A click checks it; whether it stays so is the project's answer.
    onClicked: checked = Qt.binding(() => chip.on)

    width: 84
    height: 74
    Accessible.name: text

    background: Item {
        layer.enabled: true
        layer.samples: 4
        // Unselected: the accent at 0.12; selected: the diagonal brand gradient.
        Shape {
            anchors.fill: parent
            visible: !chip.on
            ShapePath {
                strokeWidth: -1
                fillColor: Qt.rgba(Brand.accent.r, Brand.accent.g, Brand.accent.b, 0.12)
                PathSvg { path: Symbols.rrect(0, 0, chip.width, chip.height, 14) }
            }
        }
        Shape {
            anchors.fill: parent
            visible: chip.on
            ShapePath {
                strokeWidth: -1
                fillGradient: LinearGradient {
                    x1: 0; y1: 0
                    x2: chip.width; y2: chip.height
                    GradientStop { position: 0; color: Brand.accent }
                    GradientStop { position: 1; color: Brand.accent2 }
                }
                PathSvg { path: Symbols.rrect(0, 0, chip.width, chip.height, 14) }
            }
        }
    }

    // Outside the layered background, whose texture would cut it.
    FocusRing {
        objectName: "focusRing"
        visible: chip.visualFocus
        baseRadius: 14
    }

    contentItem: Column {
        spacing: 6
        topPadding: (chip.height - implicitHeight) / 2
        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: chip.symbol
            size: Brand.title2 + 2
            color: chip.on ? Brand.onGradient : Brand.label
        }
        Text {
            width: chip.width - 8
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            text: chip.text
            font.pixelSize: Brand.caption
            font.weight: Font.DemiBold
            color: chip.on ? Brand.onGradient : Brand.label
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
