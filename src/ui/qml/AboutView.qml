// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvida

// Help > About Sorvida: the version, the licence and the credits for the
// libraries and fonts the program is made with.
Popup {
    id: sheet
    // What a screen reader calls the sheet.
    property string title: qsTr("About Sorvida")
    modal: true
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.3) }
    focus: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    padding: 24
    width: Math.max(340, Math.min(480, (parent ? parent.width : 480) - 40))

    background: Rectangle {
        color: palette.window
        radius: 12
        border.width: 1
        border.color: Brand.fieldBorder
    }

    onOpened: closeButton.forceActiveFocus()

    contentItem: ColumnLayout {
        // The sheet as a screen reader meets it (see SettingsView).
        Accessible.role: Accessible.Dialog
        Accessible.name: sheet.title
        spacing: 16
        Text {
            text: sheet.title
            font.pixelSize: Brand.title2
            font.bold: true
            color: Brand.label
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "aboutVersion"
            text: qsTr("Version %1").arg(Qt.application.version)
            font.pixelSize: Brand.body
            color: Brand.label
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        BrandLine { Layout.fillWidth: true }
        Text {
            text: qsTr("Licence")
            font.pixelSize: Brand.headline
            font.weight: Font.DemiBold
            color: Brand.label
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Note {
            Layout.fillWidth: true
            text: qsTr("Sorvida is free software under the GNU General Public License, version 3 or later. Our songs, icons and screenshots are under Creative Commons Attribution 4.0.")
        }
        Text {
            text: qsTr("Credits")
            font.pixelSize: Brand.headline
            font.weight: Font.DemiBold
            color: Brand.label
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Note {
            objectName: "aboutCredits"
            Layout.fillWidth: true
            text: qsTr("Made with Qt, FFmpeg, libvips, Pango and Cairo, each under its own free licence. The fonts are Inter and Dancing Script, with Noto Color Emoji, Noto Sans CJK, Noto Sans Arabic, Noto Sans Hebrew, Noto Sans Devanagari and the other Noto Sans fonts for emoji and every script, all under the SIL Open Font License 1.1 (OFL-1.1). Every song in Our music was made by Pelmora.")
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            PlainButton {
                id: closeButton
                objectName: "closeAbout"
                text: qsTr("Close")
                onClicked: sheet.close()
            }
        }
    }
}
