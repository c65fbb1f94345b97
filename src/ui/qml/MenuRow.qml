// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Sorvida

// A menu item with its keyboard shortcut written at the right: the action's
// own, or `hint` for keys that work elsewhere (the photo strip's).
MenuItem {
    id: item
    property string hint: action ? ShortcutText.of(action.shortcut) : ""
    property color tint: Brand.label

    implicitHeight: 32
    // Read without the mnemonic's marker ("&Quit" is "Quit"); "&&" is an ampersand.
    Accessible.name: text.replace(/&(&?)/g, "$1")
    leftPadding: 10
    rightPadding: 10
    background: Rectangle {
        radius: 6
        color: item.highlighted ? Brand.tint : "transparent"
    }

    contentItem: RowLayout {
        spacing: 28
        IconLabel {
            Layout.fillWidth: true
            text: item.text
            font: item.font
            color: item.tint
            alignment: Qt.AlignLeft | Qt.AlignVCenter
            opacity: item.enabled ? 1 : 0.45
        }
        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            objectName: "shortcutHint"
            visible: item.hint !== ""
            text: item.hint
            font.pixelSize: Brand.footnote
            color: Brand.label
            opacity: item.enabled ? Brand.hintOpacity : 0.3
        }
    }
}
