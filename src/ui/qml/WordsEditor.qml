// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvida

// "Words on this photo": one line of text, Save and Cancel.
Dialog {
    id: dialog
    property string text
    signal textEdited(string text)
    signal saveRequested()

    title: qsTr("Words on this photo")
    modal: true
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.3) }
    anchors.centerIn: Overlay.overlay
    width: 380
    padding: 20
    topPadding: 6
    closePolicy: Popup.CloseOnEscape

    onAboutToShow: {
        field.text = dialog.text
        field.forceActiveFocus()
        field.selectAll()
    }

    background: Rectangle {
        color: palette.window
        radius: 12
        border.width: 1
        border.color: Brand.hairline
    }

    header: Text {
        text: dialog.title
        leftPadding: 20
        rightPadding: 20
        topPadding: 18
        bottomPadding: 6
        font.pixelSize: Brand.headline + 1
        font.weight: Font.DemiBold
        color: Brand.label
        elide: Text.ElideRight
    }

    BrandField {
        id: field
        objectName: "wordsField"
        width: parent.width
        placeholderText: qsTr("e.g. Goa, 2026")
        onTextEdited: dialog.textEdited(text)
        onAccepted: dialog.saveRequested()
    }

    footer: DialogButtonBox {
        padding: 20
        topPadding: 4
        spacing: 10
        background: Item {}
        SheetButton {
            objectName: "saveButton"
            text: qsTr("Save")
            primary: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
        SheetButton {
            objectName: "cancelButton"
            text: qsTr("Cancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        onAccepted: dialog.saveRequested()
        onRejected: dialog.close()
    }
}
