// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvida

// The settings sheet: the feature-request link, the music credit and the privacy note.
Popup {
    id: sheet
    // What a screen reader calls the sheet.
    property string title: qsTr("Settings")
    modal: true
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.3) }
    focus: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    padding: 24
    // 340 to 480 wide, margins included.
    width: Math.max(340, Math.min(480, (parent ? parent.width : 480) - 40))

    SupportLink { id: support }

    background: Rectangle {
        color: palette.window
        radius: 12
        border.width: 1
        border.color: Brand.fieldBorder
    }

    contentItem: ColumnLayout {
        // The sheet as a screen reader meets it: Qt leaves the popup's own
        // item out of the tree, so its content is the dialog.
        Accessible.role: Accessible.Dialog
        Accessible.name: sheet.title
        spacing: 16
        Text {
            Accessible.role: Accessible.Heading
            Accessible.name: text
            text: qsTr("Settings")
            font.pixelSize: Brand.title2
            font.bold: true
            color: Brand.label
        }
        PlainButton {
            objectName: "requestFeature"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Request a feature")
            textSize: Brand.footnote
            onClicked: support.requestFeature()
        }
        BrandLine { Layout.fillWidth: true }
        Text {
            Accessible.role: Accessible.Heading
            Accessible.name: text
            text: qsTr("About the music")
            font.pixelSize: Brand.headline
            font.weight: Font.DemiBold
            color: Brand.label
        }
        Note {
            Layout.fillWidth: true
            text: qsTr("Every song in Our music was made by Pelmora. You may use it in any video, on any platform, including for business, with no credit needed.")
        }
        Text {
            Accessible.role: Accessible.Heading
            Accessible.name: text
            text: qsTr("Privacy")
            font.pixelSize: Brand.headline
            font.weight: Font.DemiBold
            color: Brand.label
        }
        Note {
            Layout.fillWidth: true
            text: qsTr("Your photos and videos stay on this device. Sorvida has no account and sends nothing anywhere.")
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            PlainButton {
                objectName: "closeSettings"
                text: qsTr("Close")
                onClicked: sheet.close()
            }
        }
    }
}
