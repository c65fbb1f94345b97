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

    title: "Words on this photo"
    modal: true
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.3) }
    anchors.centerIn: Overlay.overlay
    width: 360
    padding: 16
    topPadding: 8
    closePolicy: Popup.CloseOnEscape

    onAboutToShow: {
        field.text = dialog.text
        field.forceActiveFocus()
        field.selectAll()
    }

    TextField {
        id: field
        objectName: "wordsField"
        width: parent.width
        placeholderText: "e.g. Goa, 2026"
        onTextEdited: dialog.textEdited(text)
        onAccepted: dialog.saveRequested()
    }

    footer: DialogButtonBox {
        Button {
            objectName: "saveButton"
            text: "Save"
            highlighted: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
        Button {
            objectName: "cancelButton"
            text: "Cancel"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        onAccepted: dialog.saveRequested()
        onRejected: dialog.close()
    }
}
