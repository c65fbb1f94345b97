import QtQuick
import QtQuick.Controls
import Sorvida

// One window: its own Project and the main screen over it.
ApplicationWindow {
    id: window
    // Asks the application for another, independent window.
    signal newWindowRequested()

    readonly property alias project: project
    readonly property alias mainView: mainView

    title: "Sorvida"
    width: 780
    height: 920
    // The main screen's minimum size is 560 × 700; the bars come on top.
    minimumWidth: 560
    minimumHeight: 700 + (menuBar ? menuBar.implicitHeight : 0) + header.implicitHeight
    color: palette.window
    palette.highlight: Brand.accent
    palette.link: Brand.accent

    Project { id: project }

    menuBar: MenuBar {
        Menu {
            title: qsTr("&File")
            Action {
                text: qsTr("&New Window")
                shortcut: StandardKey.New
                onTriggered: window.newWindowRequested()
            }
            Action {
                text: qsTr("&Close Window")
                shortcut: StandardKey.Close
                onTriggered: window.close()
            }
            MenuSeparator {}
            Action {
                text: qsTr("&Quit")
                shortcut: StandardKey.Quit
                onTriggered: Qt.quit()
            }
        }
    }

    header: ToolBar {
        Item {
            anchors.fill: parent
            implicitHeight: gear.implicitHeight
            ToolButton {
                id: gear
                objectName: "settingsButton"
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: "Settings"
                ToolTip.visible: hovered
                ToolTip.text: "Settings"
                contentItem: Symbol { name: "gearshape"; size: 20; color: Brand.accent }
                onClicked: mainView.showSettings = true
            }
        }
    }

    MainView {
        id: mainView
        anchors.fill: parent
        project: project
    }
}
