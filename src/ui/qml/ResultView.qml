// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Shapes
import Sorvida
import "Symbols.js" as Symbols

// The finished video: played at the destination's aspect, the posting tip,
// Share and Done. Closing it, by any means, pauses the video and clears the
// project's result, so the same file never opens twice.
Popup {
    id: sheet
    required property Project project
    // What a screen reader calls the sheet.
    property string title: qsTr("Your video is ready")

    // Fixed when the sheet opens: the file and where it is meant to go.
    property url url
    property real aspect: 0.5625
    property string tip

    visible: project.hasResult
    modal: true
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.3) }
    focus: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    padding: Brand.margin
    width: Math.max(320, Math.min(420, (parent ? parent.width : 420) - 2 * Brand.margin))

    // What the last Save a Copy answered: {saved, message}, or null.
    property var saveAnswer: null

    // Save a Copy: a save dialog in the videos folder with the video's own name.
    function saveCopy() {
        saveDialog.folder = sheet.project.videosFolder()
        saveDialog.fileName = sheet.project.fileName(sheet.url)
        saveDialog.open()
    }

    onAboutToShow: {
        saveAnswer = null
        url = project.result
        aspect = project.frameAspect
        tip = project.destinationTip
        // At rest it shows the first photo, not the black the video starts and ends in.
        videoPlayer.restingTime = project.resultRestingTime
        videoPlayer.source = url
        videoPlayer.play()
    }
    onOpened: shareButton.forceActiveFocus()
    // The file is let go of too: the sheet never shows it again.
    onClosed: {
        videoPlayer.pause()
        videoPlayer.source = ""
        project.closeResult()
    }

    background: Rectangle {
        color: palette.window
        radius: 12
        border.width: 1
        border.color: Brand.fieldBorder
    }

    ResultPlayer {
        id: videoPlayer
        objectName: "player"
    }

    contentItem: ColumnLayout {
        // The sheet as a screen reader meets it (see SettingsView).
        Accessible.role: Accessible.Dialog
        Accessible.name: sheet.title
        spacing: 16

        // The player, fitted inside the width at the frame's aspect, at most
        // 520 high and short enough for the sheet's texts and buttons to fit
        // the window below it.
        Item {
            id: frame
            objectName: "videoFrame"
            readonly property real fitHeight: Math.max(160, Math.min(520, sheet.availableWidth / sheet.aspect,
                (sheet.parent ? sheet.parent.height : 900) - 240))
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: fitHeight * sheet.aspect
            Layout.preferredHeight: fitHeight

            Rectangle { anchors.fill: parent; color: "black" }
            PreviewFrameView {
                objectName: "videoPicture"
                anchors.fill: parent
                player: videoPlayer
            }
            // Dragging the video hands the file to another application.
            Item {
                id: dragSource
                anchors.fill: parent
                Drag.active: dragHandler.active
                Drag.dragType: Drag.Automatic
                Drag.supportedActions: Qt.CopyAction
                Drag.mimeData: { "text/uri-list": sheet.url.toString() }
                DragHandler { id: dragHandler; target: null }
                TapHandler {
                    onTapped: videoPlayer.togglePlaying()
                }
            }
            // Transport controls.
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 8
                height: 34
                radius: 8
                color: Qt.rgba(0, 0, 0, 0.5)
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    anchors.rightMargin: 10
                    spacing: 6
                    AbstractButton {
                        objectName: "playPause"
                        implicitWidth: 26
                        implicitHeight: 26
                        Accessible.role: Accessible.Button
                        Accessible.name: videoPlayer.playing ? qsTr("Pause") : qsTr("Play")
                        contentItem: Symbol {
                            name: videoPlayer.playing ? "pause.fill" : "play.fill"
                            size: 18
                            color: "white"
                        }
                        onClicked: videoPlayer.togglePlaying()
                    }
                    Slider {
                        Layout.fillWidth: true
                        from: 0
                        to: Math.max(1, videoPlayer.duration)
                        // What a screen reader reads as the slider's range.
                        readonly property real minimumValue: from
                        readonly property real maximumValue: to
                        value: videoPlayer.position
                        onMoved: videoPlayer.seek(value)
                        Accessible.name: qsTr("Position")
                    }
                }
            }
            // Rounds the corners (radius 14) by covering them in the sheet's colour.
            Shape {
                anchors.fill: parent
                layer.enabled: true
                layer.samples: 4
                ShapePath {
                    strokeWidth: -1
                    fillColor: palette.window
                    fillRule: ShapePath.OddEvenFill
                    PathSvg {
                        path: Symbols.rect(-1, -1, frame.width + 2, frame.height + 2) +
                              Symbols.rrect(0, 0, frame.width, frame.height, 14)
                    }
                }
            }
        }

        // Where the video is: its name and its folder.
        Text {
            objectName: "resultPlace"
            Layout.fillWidth: true
            text: qsTr("%1 is in %2").arg(sheet.project.fileName(sheet.url)).arg(sheet.project.folderOf(sheet.url))
            font.pixelSize: Brand.footnote
            color: Brand.label
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAnywhere
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            objectName: "tip"
            Layout.fillWidth: true
            text: sheet.tip
            font.pixelSize: Brand.footnote
            color: Brand.soft
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            ProminentButton {
                id: shareButton
                objectName: "shareButton"
                Layout.fillWidth: true
                symbol: "square.and.arrow.up"
                text: qsTr("Share")
                extraSpace: 2
                // Above the button: the sheet ends just below it.
                onClicked: shareMenu.popup(shareButton, 0, -shareMenu.implicitHeight - 6)
            }
            PlainButton {
                objectName: "doneButton"
                text: qsTr("Done")
                onClicked: sheet.close()
            }
        }

        Text {
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            objectName: "saveMessage"
            visible: text !== ""
            Layout.fillWidth: true
            text: sheet.saveAnswer ? sheet.saveAnswer.message : ""
            font.pixelSize: Brand.footnote
            color: sheet.saveAnswer && !sheet.saveAnswer.saved ? Brand.red : Brand.soft
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }

    BrandMenu {
        id: shareMenu
        objectName: "shareMenu"
        MenuRow {
            objectName: "saveCopyItem"
            text: qsTr("Save a Copy…")
            onTriggered: sheet.saveCopy()
        }
        MenuRow {
            text: qsTr("Show in File Manager")
            onTriggered: sheet.project.showInFileManager(sheet.url)
        }
        MenuRow {
            text: qsTr("Open in Default Player")
            onTriggered: sheet.project.openInPlayer(sheet.url)
        }
    }

    // Nothing on the desktop took the video: say so where Save a Copy answers.
    Connections {
        target: sheet.project
        function onNothingAnswered(file, folder) {
            sheet.saveAnswer = {
                saved: false,
                message: folder ? qsTr("No file manager answered. The video is in %1.").arg(sheet.project.folderOf(file))
                                : qsTr("No video player answered. The video is in %1.").arg(sheet.project.folderOf(file))
            }
        }
    }

    DesktopFileDialog {
        id: saveDialog
        objectName: "saveDialog"
        mode: DesktopFileDialog.SaveFile
        title: qsTr("Save a copy")
        acceptLabel: qsTr("Save")
        nameFilters: [qsTr("MPEG-4 video") + " (*.mp4)"]
        onAccepted: (urls) => { sheet.saveAnswer = sheet.project.saveResultCopy(sheet.url, urls[0]) }
    }
}
