// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Sorvida

// While a video is made: the window dimmed and blocked, the progress shown,
// and Cancel (Esc too), which stops the make and brings the window back as
// it was. Blocked for the keyboard otherwise: the overlay holds the focus
// and keeps every other key, Tab and Shift+Tab included, so nothing beneath
// can be reached.
Popup {
    id: overlay
    required property Project project
    // What a screen reader calls the sheet.
    property string title: project.progressText
    property bool making: project.making
    // Cancel was pressed; the make is stopping between two frames.
    property bool cancelling: false

    function cancel() {
        if (!cancelling) {
            cancelling = true
            project.cancelMake()
        }
    }

    visible: making
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: Overlay.overlay
    padding: 28
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.45) }

    background: Rectangle {
        radius: 18
        color: Qt.rgba(0.24, 0.06, 0.12, 1.0)
        opacity: 0.92
    }

    onAboutToShow: cancelling = false
    onOpened: cancelButton.forceActiveFocus()

    contentItem: Column {
        // The sheet as a screen reader meets it (see SettingsView).
        Accessible.role: Accessible.Dialog
        Accessible.name: overlay.title
        id: keyTrap
        objectName: "keyTrap"
        spacing: 12
        focus: true
        activeFocusOnTab: false
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Escape) {
                overlay.cancel()
            }
            event.accepted = true
        }
        Keys.onReleased: (event) => { event.accepted = true }
        Keys.onShortcutOverride: (event) => {
            // Editing keys stay here; the window's menu shortcuts still work.
            event.accepted = !(event.modifiers & Qt.ControlModifier)
        }
        ProgressBar {
            id: bar
            objectName: "progressBar"
            Accessible.role: Accessible.ProgressBar
            Accessible.name: overlay.project.progressText
            width: 220
            from: 0
            to: 1
            value: overlay.project.progress === undefined ? 0 : overlay.project.progress
            anchors.horizontalCenter: parent.horizontalCenter
            background: Rectangle {
                implicitHeight: 6
                radius: 3
                color: Qt.rgba(1, 1, 1, 0.2)
            }
            contentItem: Item {
                implicitHeight: 6
                Rectangle {
                    width: bar.visualPosition * parent.width
                    height: parent.height
                    radius: 3
                    color: Brand.accent
                }
            }
        }
        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            objectName: "progressText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: overlay.project.progressText
            color: "white"
            font.pixelSize: Brand.headline
            font.weight: Font.DemiBold
        }
        AbstractButton {
            id: cancelButton
            objectName: "cancelMakeButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Cancel")
            enabled: !overlay.cancelling
            focusPolicy: Qt.StrongFocus
            activeFocusOnTab: false
            hoverEnabled: true
            padding: 6
            leftPadding: 18
            rightPadding: 18
            Accessible.role: Accessible.Button
            Accessible.name: text
            Keys.onReturnPressed: overlay.cancel()
            Keys.onEnterPressed: overlay.cancel()
            onClicked: overlay.cancel()
            contentItem: Text {
                text: cancelButton.text
                color: "white"
                opacity: cancelButton.enabled ? 1.0 : 0.5
                font.pixelSize: Brand.body
                horizontalAlignment: Text.AlignHCenter
            }
            background: Rectangle {
                radius: height / 2
                color: Qt.rgba(1, 1, 1, cancelButton.pressed ? 0.25 : cancelButton.hovered ? 0.16 : 0.1)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.35)
                FocusRing { visible: cancelButton.visualFocus; baseRadius: height / 2 }
            }
        }
    }
}
