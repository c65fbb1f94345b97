// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Sorvida

// One window: its own Project and the main screen over it, under a header
// bar with the menu, the app's name and the settings button.
ApplicationWindow {
    id: window
    // Asks the application for another, independent window.
    signal newWindowRequested()
    // Asks the application to close every window and end.
    signal quitRequested()
    // The user kept this window when asked whether to close it.
    signal closeDeclined()
    // Asks the application to open a project file, here when this window
    // shows nothing, else in a new window.
    signal openProjectRequested(url file)

    // Saves to the project's own file, or asks where when it has none.
    function saveProject() {
        if (project.hasProjectFile) {
            project.saveProject()
        } else {
            saveProjectDialog.open()
        }
    }

    // Set once the user has said the window's work may go.
    property bool closeConfirmed: false
    onClosing: (close) => {
        if (!closeConfirmed && project.hasWorkToLose()) {
            close.accepted = false
            closeQuestion.open()
        }
    }

    readonly property alias project: project
    readonly property alias mainView: mainView

    // The project's name with a mark while it has unsaved changes.
    title: project.hasProjectFile || project.unsaved
           ? (project.unsaved ? "\u2022 " : "") + (project.projectName !== "" ? project.projectName : qsTr("Untitled")) + " \u2014 Sorvida"
           : "Sorvida"
    width: 780
    height: 920
    // The main screen's minimum size is 560 × 700; the header comes on top.
    minimumWidth: 560
    minimumHeight: 700 + header.implicitHeight
    color: palette.window
    palette.highlight: Brand.accentFill
    palette.link: Brand.accentText

    Project { id: project }

    // F10 opens the menu bar, its first menu with the keyboard on it.
    Shortcut {
        sequence: "F10"
        onActivated: {
            const item = menuBar.itemAt(0)
            if (item) {
                item.triggered()
                // Opened by the keyboard: the keyboard is on its first item.
                if (item.menu && item.menu.visible) {
                    item.menu.currentIndex = 0
                }
            }
        }
    }

    header: Rectangle {
        objectName: "headerBar"
        implicitHeight: 46
        color: palette.window

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 6
            anchors.rightMargin: 8
            spacing: 0

            MenuBar {
                id: menuBar
                objectName: "menuBar"
                Layout.alignment: Qt.AlignVCenter
                background: Item {}
                delegate: MenuBarItem {
                    id: menuBarItem
                    Accessible.name: text.replace(/&(&?)/g, "$1")
                    contentItem: IconLabel {
                        text: menuBarItem.text
                        font: menuBarItem.font
                        color: Brand.label
                    }
                    background: Rectangle {
                        radius: 6
                        color: menuBarItem.highlighted ? Brand.tint : "transparent"
                    }
                }
                BrandMenu {
                    title: qsTr("&File")
                    onAboutToShow: recentProjects.model = project.recentProjects()
                    Action {
                        text: qsTr("&Add Photos…")
                        shortcut: StandardKey.Open
                        enabled: !project.making
                        onTriggered: mainView.pickPhotos()
                    }
                    MenuSeparator {}
                    Action {
                        text: qsTr("&Open Project…")
                        shortcut: "Ctrl+Shift+O"
                        onTriggered: openProjectDialog.open()
                    }
                    BrandMenu {
                        id: recentMenu
                        objectName: "recentMenu"
                        title: qsTr("Open &Recent")
                        enabled: recentProjects.count > 0
                        Instantiator {
                            id: recentProjects
                            model: []
                            delegate: MenuItem {
                                required property var modelData
                                text: modelData.name
                                onTriggered: window.openProjectRequested(modelData.url)
                            }
                            onObjectAdded: (index, object) => recentMenu.insertItem(index, object)
                            onObjectRemoved: (index, object) => recentMenu.removeItem(object)
                        }
                    }
                    Action {
                        text: qsTr("&Save Project")
                        shortcut: StandardKey.Save
                        enabled: !project.making
                        onTriggered: window.saveProject()
                    }
                    Action {
                        text: qsTr("Save Project &As…")
                        shortcut: "Ctrl+Shift+S"
                        enabled: !project.making
                        onTriggered: saveProjectDialog.open()
                    }
                    MenuSeparator {}
                    Action {
                        text: qsTr("&New Window")
                        shortcut: StandardKey.New
                        onTriggered: window.newWindowRequested()
                    }
                    Action {
                        text: qsTr("&Settings…")
                        shortcut: "Ctrl+,"
                        enabled: !project.making
                        onTriggered: mainView.showSettings = true
                    }
                    MenuSeparator {}
                    Action {
                        text: qsTr("&Close Window")
                        shortcut: StandardKey.Close
                        onTriggered: window.close()
                    }
                    Action {
                        text: qsTr("&Quit")
                        shortcut: StandardKey.Quit
                        onTriggered: window.quitRequested()
                    }
                }
                BrandMenu {
                    title: qsTr("&Edit")
                    Action {
                        text: qsTr("&Undo")
                        shortcut: StandardKey.Undo
                        enabled: project.canUndo && !project.making
                        onTriggered: project.undo()
                    }
                    Action {
                        text: qsTr("&Redo")
                        shortcut: "Ctrl+Shift+Z"
                        enabled: project.canRedo && !project.making
                        onTriggered: project.redo()
                    }
                }
                BrandMenu {
                    title: qsTr("&Help")
                    Action {
                        text: qsTr("&About Sorvida")
                        enabled: !project.making
                        onTriggered: mainView.showAbout = true
                    }
                }
            }

            Item { Layout.fillWidth: true }

            AbstractButton {
                id: gear
                objectName: "settingsButton"
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: 34
                implicitHeight: 34
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                enabled: !project.making
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Settings")
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Settings")
                contentItem: Item {
                    Symbol { anchors.centerIn: parent; name: "gearshape"; size: 20; color: Brand.accentText }
                }
                background: Rectangle {
                    radius: 8
                    color: gear.pressed ? Brand.tint : gear.hovered ? Qt.rgba(Brand.accent.r, Brand.accent.g, Brand.accent.b, 0.08) : "transparent"
                    FocusRing { visible: gear.visualFocus; baseRadius: 8 }
                }
                onClicked: mainView.showSettings = true
            }
        }

        // The app's name with its mark, centred in the bar.
        Row {
            objectName: "appName"
            anchors.centerIn: parent
            spacing: 8
            Rectangle {
                width: 22
                height: 22
                radius: 6
                anchors.verticalCenter: parent.verticalCenter
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Brand.accent }
                    GradientStop { position: 1; color: Brand.accent2 }
                }
                Symbol {
                    anchors.centerIn: parent
                    name: "play.fill"
                    size: 12
                    color: "white"
                }
            }
            Text {
                text: "Sorvida"
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: Brand.headline + 1
                font.weight: Font.DemiBold
                color: Brand.label
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        // A hairline between the bar and the page.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Brand.hairline
        }
    }

    ProjectNotice {
        id: projectNotice
        objectName: "projectNotice"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        z: 1
        project: project
        onLookRequested: missingFolderDialog.open()
    }

    MainView {
        id: mainView
        anchors.fill: parent
        anchors.topMargin: projectNotice.height
        project: project
    }

    DesktopFileDialog {
        id: openProjectDialog
        objectName: "openProjectDialog"
        mode: DesktopFileDialog.OpenFile
        title: qsTr("Open a project")
        nameFilters: [qsTr("Sorvida projects") + " (*.sorvida)"]
        folder: project.projectFolder()
        onAccepted: (urls) => window.openProjectRequested(urls[0])
    }

    DesktopFileDialog {
        id: saveProjectDialog
        objectName: "saveProjectDialog"
        mode: DesktopFileDialog.SaveFile
        title: qsTr("Save the project")
        nameFilters: [qsTr("Sorvida projects") + " (*.sorvida)"]
        folder: project.projectFolder()
        fileName: project.projectFileName()
        onAccepted: (urls) => project.saveProject(urls[0])
    }

    DesktopFileDialog {
        id: missingFolderDialog
        objectName: "missingFolderDialog"
        mode: DesktopFileDialog.OpenFolder
        title: qsTr("Look for the missing files in a folder")
        folder: project.projectFolder()
        onAccepted: (urls) => project.lookForMissing(urls[0])
    }

    CloseQuestion {
        id: closeQuestion
        objectName: "closeQuestion"
        project: project
        property Item returnTo
        onAboutToShow: returnTo = window.activeFocusItem
        onCloseConfirmed: {
            window.closeConfirmed = true
            window.close()
        }
        onCloseDeclined: {
            if (returnTo) {
                returnTo.forceActiveFocus()
            }
            window.closeDeclined()
        }
    }
}
