import QtQuick
import QtQuick.Controls
import Sorvida

// While a video is made: the window dimmed and blocked, the progress shown.
// Blocked for the keyboard too: the overlay holds the focus and keeps every
// key, Tab and Shift+Tab included, so nothing beneath can be reached.
Popup {
    id: overlay
    required property Project project
    property bool making: project.making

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

    onOpened: keyTrap.forceActiveFocus()

    contentItem: Column {
        id: keyTrap
        objectName: "keyTrap"
        spacing: 12
        focus: true
        activeFocusOnTab: false
        Keys.onPressed: (event) => { event.accepted = true }
        Keys.onReleased: (event) => { event.accepted = true }
        Keys.onShortcutOverride: (event) => {
            // Editing keys stay here; the window's menu shortcuts still work.
            event.accepted = !(event.modifiers & Qt.ControlModifier)
        }
        ProgressBar {
            id: bar
            objectName: "progressBar"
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
            objectName: "progressText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: overlay.project.progressText
            color: "white"
            font.pixelSize: Brand.headline
            font.weight: Font.DemiBold
        }
    }
}
