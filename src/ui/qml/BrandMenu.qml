import QtQuick
import QtQuick.Controls
import Sorvida

// A menu in the app's shape: a rounded card with a hairline, its rows
// tinted coral under the pointer or the keyboard.
Menu {
    id: menu
    padding: 5
    delegate: MenuRow {}
    background: Rectangle {
        implicitWidth: 220
        radius: 10
        color: Brand.dark ? Qt.lighter(palette.window, 1.25) : "white"
        border.width: 1
        border.color: Brand.fieldBorder
    }
}
