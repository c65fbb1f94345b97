// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvida

// Asked before a window with work in it closes: what would be lost, and
// Cancel (the default, and Esc) or Close.
Popup {
    id: question
    required property Project project
    // What a screen reader calls the sheet.
    property string title: qsTr("Close without making the video?")
    // The answer: close the window after all.
    signal closeConfirmed()
    // The answer: keep the window.
    signal closeDeclined()

    modal: true
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.3) }
    focus: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    padding: 24
    // Above the making overlay when a make runs.
    z: 100
    width: Math.max(320, Math.min(440, (parent ? parent.width : 440) - 40))

    property bool confirmed: false
    onAboutToShow: confirmed = false
    onOpened: keepButton.forceActiveFocus()
    onClosed: confirmed ? closeConfirmed() : closeDeclined()

    background: Rectangle {
        color: palette.window
        radius: 12
        border.width: 1
        border.color: Brand.fieldBorder
    }

    contentItem: ColumnLayout {
        // The sheet as a screen reader meets it (see SettingsView).
        Accessible.role: Accessible.Dialog
        Accessible.name: question.title
        spacing: 14
        Text {
            objectName: "questionTitle"
            Layout.fillWidth: true
            text: question.project.hasProjectFile ? qsTr("Close without saving?")
                                                  : qsTr("Close without making the video?")
            font.pixelSize: Brand.headline + 2
            font.bold: true
            color: Brand.label
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "questionDetail"
            Layout.fillWidth: true
            text: {
                const n = question.project.photoCount
                const kept = question.project.hasProjectFile
                    ? qsTr("Your changes to \u201C%1\u201D will not be kept.").arg(question.project.projectName)
                    : n > 0
                    ? qsTr("The %n photos you picked and what you chose for them will not be kept.", "", n)
                    : qsTr("The words you wrote will not be kept.")
                return question.project.making
                    ? qsTr("The video being made will be stopped.") + " " + kept
                    : kept
            }
            font.pixelSize: Brand.body
            color: Brand.soft
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 6
            spacing: 16
            PlainButton {
                id: keepButton
                objectName: "keepButton"
                text: qsTr("Cancel")
                Keys.onReturnPressed: question.close()
                Keys.onEnterPressed: question.close()
                onClicked: question.close()
            }
            ProminentButton {
                objectName: "closeButton"
                implicitWidth: Math.max(120, implicitContentWidth + 32)
                extraSpace: 2
                text: qsTr("Close")
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: {
                    question.confirmed = true
                    question.close()
                }
            }
        }
    }
}
