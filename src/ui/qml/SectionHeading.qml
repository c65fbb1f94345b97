// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Sorvida

// A section's first row: its symbol and title in the headline style.
Row {
    property string symbol
    property string title
    spacing: 7
    Symbol {
        name: parent.symbol
        size: Brand.headline + 3
        color: Brand.accentText
        anchors.verticalCenter: parent.verticalCenter
    }
    Text {
        text: parent.title
        font.pixelSize: Brand.headline
        font.weight: Font.DemiBold
        color: Brand.label
        anchors.verticalCenter: parent.verticalCenter
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}
