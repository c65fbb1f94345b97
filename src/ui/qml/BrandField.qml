// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Sorvida

// A one-line text field in the app's rounded style: a filled well with a
// hairline that turns coral while typing.
TextField {
    id: field
    implicitHeight: 38
    leftPadding: 12
    rightPadding: 12
    font.pixelSize: Brand.body
    color: Brand.label
    placeholderTextColor: Qt.rgba(Brand.label.r, Brand.label.g, Brand.label.b, 0.45)
    // Named by the prompt it shows, as the field's label.
    Accessible.name: placeholderText
    selectionColor: Brand.accentFill
    selectedTextColor: "white"
    background: Rectangle {
        radius: Brand.radius
        color: Brand.fieldFill
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? Brand.accent : Brand.fieldBorder
    }
}
