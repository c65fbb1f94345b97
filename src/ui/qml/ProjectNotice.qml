// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvida

// A line under the header about the project file: why it could not be
// opened or saved, or which of its files were not found, with a way to
// look for them in a folder; and which files handed over (dropped, or
// named on the command line) were not there.
Rectangle {
    id: notice
    required property Project project
    // The user wants to pick a folder to look for the missing files in.
    signal lookRequested()

    readonly property string text: project.projectError !== "" ? project.projectError
        : [project.missingLine, project.notFoundLine].filter((line) => line !== "").join(" ")
    visible: text !== ""
    implicitHeight: visible ? row.implicitHeight + 16 : 0
    color: Qt.rgba(Brand.accent.r, Brand.accent.g, Brand.accent.b, 0.10)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 10
        Symbol {
            name: "folder"
            size: 16
            color: Brand.accent
            Layout.alignment: Qt.AlignVCenter
        }
        Text {
            objectName: "noticeText"
            Layout.fillWidth: true
            text: notice.text
            font.pixelSize: Brand.body
            color: Brand.label
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        PlainButton {
            objectName: "lookForMissingButton"
            visible: notice.project.projectError === "" && notice.project.missingLine !== ""
            text: qsTr("Look in a Folder…")
            onClicked: notice.lookRequested()
        }
        PlainButton {
            objectName: "dismissNoticeButton"
            visible: notice.project.projectError !== "" || notice.project.notFoundLine !== ""
            text: qsTr("OK")
            onClicked: {
                if (notice.project.projectError !== "") {
                    notice.project.dismissProjectError()
                } else {
                    notice.project.dismissNotFound()
                }
            }
        }
    }
}
