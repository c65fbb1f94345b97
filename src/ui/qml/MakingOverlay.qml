import QtQuick
import QtQuick.Controls
import Sorvida

// While a video is made: the window dimmed and blocked, the progress shown.
Popup {
    id: overlay
    required property Project project

    visible: project.making
    modal: true
    dim: true
    closePolicy: Popup.NoAutoClose
    anchors.centerIn: Overlay.overlay
    padding: 28
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.45) }

    background: Rectangle {
        radius: 18
        color: Qt.rgba(0.24, 0.06, 0.12, 1.0)
        opacity: 0.92
    }

    contentItem: Column {
        spacing: 12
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
