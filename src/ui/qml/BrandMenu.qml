// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Sorvida

// A menu in the app's shape: a rounded card with a hairline, its rows
// tinted coral under the pointer or the keyboard.
Menu {
    id: menu
    padding: 5
    delegate: MenuRow {}
    // As wide as its widest row, whose text may change while it is shown
    // (a photo's words item), so no row is ever cut short.
    implicitWidth: {
        let widest = 220
        for (let i = 0; i < count; ++i) {
            const row = itemAt(i)
            if (row) {
                widest = Math.max(widest, row.implicitWidth + leftPadding + rightPadding)
            }
        }
        return widest
    }
    background: Rectangle {
        implicitWidth: 220
        radius: 10
        color: Brand.menuFill(palette.window)
        border.width: 1
        border.color: Brand.fieldBorder
    }
}
